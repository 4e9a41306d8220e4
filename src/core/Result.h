#pragma once

#include <QString>

// The outcome of one compression: code -1 until the compressor returned, then 0 for success or
// the failure code; outputPath is the path the compressor wrote to.
struct Result
{
    int code = -1;
    QString outputPath;
};
