#pragma once

#include <QString>

// Failure codes of our own, beside Ghostscript's (which lie between -1 and -199).
enum ResultCode {
    InputUnreadable = -1001, // Ghostscript reported success but could not open or decrypt the input
    OutputInvalid = -1002,   // the written file does not open, or has another page count than the input
};

// The outcome of one compression: code -1 until the compressor returned, then 0 for success or
// the failure code; outputPath is the path the compressor wrote to.
struct Result
{
    int code = -1;
    QString outputPath;
};
