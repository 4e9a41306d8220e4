#pragma once

#include "CompressionOption.h"
#include "Result.h"

#include <QString>

#include <memory>

class CompressInterface;

// Owns the compressor of one file and wraps its runs into a Result.
class CompressFunction
{
public:
    CompressFunction();
    ~CompressFunction();
    CompressFunction(const CompressFunction&) = delete;
    CompressFunction& operator=(const CompressFunction&) = delete;

    Result compress(const QString& input, const QString& outputDir, const QString& password);
    void setLevel(const CompressionOption& option);
    // The password as the file stores it; used when it differs from the typed text's UTF-8.
    void setPasswordBytes(const QByteArray& bytes);
    // See CompressInterface::setGhostscriptStageFolder.
    void setGhostscriptStageFolder(const QString& folder);
    qint64 getCompressedSize() const;
    QString getCompressedName() const;

private:
    std::unique_ptr<CompressInterface> m_compressor;
};
