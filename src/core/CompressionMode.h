#pragma once

#include <QtGlobal>

// The compression setting chosen for a file. Any value other than the three presets uses the
// custom level.
enum CompressionMode : qint32 {
    HighCompression = 0,   // "Small File Size": level 1
    MediumCompression = 1, // "Medium File Size": level 5
    LowCompression = 2,    // "Large File Size": level 10
    CustomCompression = 3, // the custom level
};
