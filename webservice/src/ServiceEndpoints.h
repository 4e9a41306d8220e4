#pragma once

// The web service's two endpoints and the query both requests use.

#include <QString>

// Origin of the web service, scheme and host without a trailing slash: the environment variable
// PRESSVANE_SERVICE_BASE when it is set and not empty, otherwise the origin the library was
// built with.
QString serviceBase();

// The update query.
extern const QString g_interface_check_update;
// The install report.
extern const QString g_interface_firtst_install;

// Filled in one pass with the endpoint, the product identifier, the version and the device
// identifier; the values go in unencoded, so each caller passes query-safe values.
extern const QString g_query_pattern;
