#pragma once

#include <QtGlobal>

// The kind of work a task does.
enum FunctionMode : qint32 {
    FunctionCompress = 6,
};
