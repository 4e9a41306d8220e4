#pragma once

// The library is built with hidden symbols; what carries SERVICELINK_EXPORT is all it exports.

#include <QtCore/qglobal.h>

#if defined(SERVICELINK_BUILD)
#define SERVICELINK_EXPORT Q_DECL_EXPORT
#else
#define SERVICELINK_EXPORT Q_DECL_IMPORT
#endif
