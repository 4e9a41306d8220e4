#pragma once

#include "CompressionMode.h"

#include <QByteArray>
#include <QString>

// A compressor: holds the setting of the next run and the outcome of the last one.
class CompressInterface
{
public:
    CompressInterface() = default;
    virtual ~CompressInterface();
    CompressInterface(const CompressInterface&) = delete;
    CompressInterface& operator=(const CompressInterface&) = delete;

    // Writes a compressed copy of input into outputDir; 0 on success, else a failure code.
    virtual int compress(const QString& input, const QString& outputDir, const QString& password) = 0;

    qint64 getCompressedSize() const { return m_compressedSize; }
    QString getOutputFileName() const { return m_outputFileName; }
    void setCustomCompressLevel(int level) { m_customCompressLevel = level; }
    void setCompressLevel(CompressionMode mode) { m_compressLevel = mode; }
    // The bytes of the password as the file stores it, when known.
    void setPasswordBytes(const QByteArray& bytes) { m_passwordBytes = bytes; }
    // For comparing the Ghostscript stage with the gs command: when set, every run also leaves the
    // file Ghostscript wrote, before any later step, in this folder under the input's file name
    // (an entry already there is left as it is).
    void setGhostscriptStageFolder(const QString& folder) { m_ghostscriptStageFolder = folder; }

protected:
    qint64 m_compressedSize = 0;      // output size of the last successful run
    int m_customCompressLevel = 5;    // 1..10
    CompressionMode m_compressLevel = MediumCompression;
    QString m_outputFileName;         // chosen by the last run, no folder
    QByteArray m_passwordBytes;
    QString m_ghostscriptStageFolder;
};
