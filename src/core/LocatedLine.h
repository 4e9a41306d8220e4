#pragma once

// Log lines that say where they come from begin with the unit's source path, the function name
// and a line number, then the text and values:
//     locatedLine(qWarning(), "GSCompressor", "compress", 56) << "Init with args error code: " << code;
// gives "../../../src/GSCompressor.cpp compress 56 Init with args error code:  -100".

#include <QByteArray>
#include <QDebug>

inline QDebug locatedLine(QDebug stream, const char* unit, const char* function, int line)
{
    const QByteArray path = QByteArray("../../../src/") + unit + ".cpp";
    stream << path.constData() << function << line;
    return stream;
}
