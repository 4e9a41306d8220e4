/*
 * Forwards every call to one GSCompressor, made with this object and owned through the
 * CompressInterface pointer, and packs a run's code with its output path into a Result. Settings
 * go to the compressor before compress; the size and name getters read what it kept.
 */
#include "CompressFunction.h"

#include "GSCompressor.h"

CompressFunction::CompressFunction()
    : m_compressor(std::make_unique<GSCompressor>())
{
}

CompressFunction::~CompressFunction() = default;

Result CompressFunction::compress(const QString& input, const QString& outputDir, const QString& password)
{
    Result result;
    result.code = m_compressor->compress(input, outputDir, password);
    // Read only after the run, since the run picks the free name, for example a_1.pdf.
    result.outputPath = outputDir + QLatin1Char('/') + m_compressor->getOutputFileName();
    return result;
}

void CompressFunction::setLevel(const CompressionOption& option)
{
    m_compressor->setCompressLevel(option.mode);
    // The level is used only when mode is not one of the three presets.
    m_compressor->setCustomCompressLevel(int(option.level));
}

void CompressFunction::setPasswordBytes(const QByteArray& bytes)
{
    m_compressor->setPasswordBytes(bytes);
}

void CompressFunction::setGhostscriptStageFolder(const QString& folder)
{
    m_compressor->setGhostscriptStageFolder(folder);
}

qint64 CompressFunction::getCompressedSize() const
{
    return m_compressor->getCompressedSize();
}

QString CompressFunction::getCompressedName() const
{
    return m_compressor->getOutputFileName();
}
