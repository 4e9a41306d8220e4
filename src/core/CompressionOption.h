#pragma once

#include "CompressionMode.h"

#include <QMetaType>

// The setting for one file: the mode and the custom level (1..10) used when the mode asks for it.
struct CompressionOption
{
    CompressionMode mode = MediumCompression;
    quint16 level = 5;
};

Q_DECLARE_METATYPE(CompressionOption)
