#include "GSCompressor.h"

#include "CommonUtils.h"
#include "GhostscriptInputCheck.h"
#include "GhostscriptMessages.h"
#include "LocatedLine.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <ghostscript/iapi.h>

#include <vector>

const QVector<int> GSCompressor::sm_gsCompressorImageDpi = {72, 96, 120, 144, 168, 192, 216, 240, 264, 288};
const QVector<int> GSCompressor::sm_gsCompressorMonoImageResolution = {150, 200, 250, 300, 400, 500, 600, 700, 800, 900};

namespace {

int levelOf(CompressionMode mode, int customLevel)
{
    switch (mode) {
    case HighCompression:
        return 1;
    case MediumCompression:
        return 5;
    case LowCompression:
        return 10;
    default:
        // A level read from the settings file reaches us unchecked: keep it inside the tables.
        return qBound(1, customLevel, 10);
    }
}

// Ghostscript reads "%" in the output file name as the start of a page-number template; "%%"
// stands for the percent sign itself.
QByteArray outputFileArgument(const QString& outputPath)
{
    return QByteArray("-sOutputFile=") + outputPath.toLocal8Bit().replace('%', "%%");
}

} // namespace

GSCompressor::~GSCompressor() = default;

QByteArray GSCompressor::passwordBytesFor(const QString& password) const
{
    return m_passwordBytes.isEmpty() ? password.toUtf8() : m_passwordBytes;
}

QList<QByteArray> GSCompressor::generateGhostscriptArgs(int customLevel, const QString& input,
                                                        const QString& outputPath, const QString& password)
{
    const int level = levelOf(m_compressLevel, customLevel);
    const QByteArray downsampleType = level <= 3 ? "/Subsample" : "/Bicubic";
    const QByteArray colorConversion = level <= 3 ? "Gray" : level <= 7 ? "RGB" : "LeaveColorUnchanged";
    const QByteArray imageDpi = QByteArray::number(sm_gsCompressorImageDpi.at(level - 1));
    const QByteArray monoResolution = QByteArray::number(sm_gsCompressorMonoImageResolution.at(level - 1));

    QList<QByteArray> args{"gs", "-sDEVICE=pdfwrite", "-dNOPAUSE", "-dBATCH", "-dQUIET"};
    if (!password.isEmpty()) {
        const QByteArray bytes = passwordBytesFor(password);
        if (bytes == password.toUtf8())
            args << QByteArray("-sPDFPassword=") + bytes;
        else
            args << QByteArray("-dPDFPassword=<") + bytes.toHex() + '>';
    }
    args << QByteArray("-dColorImageDownsampleType=") + downsampleType
         << QByteArray("-dGrayImageDownsampleType=") + downsampleType
         << QByteArray("-sColorConversionStrategy=") + colorConversion
         << "-dColorImageFilter=/DCTEncode"
         << "-dGrayImageFilter=/DCTEncode"
         << "-dMonoImageFilter=/CCITTFaxEncode"
         << "-dDownsampleColorImages=true"
         << "-dDownsampleGrayImages=true"
         << "-dDownsampleMonoImages=true"
         << "-dAutoFilterColorImages=false"
         << "-dAutoFilterGrayImages=false"
         << "-dColorImageDownsampleThreshold=1.0"
         << "-dGrayImageDownsampleThreshold=1.0"
         << "-dMonoImageDownsampleThreshold=1.0"
         << QByteArray("-dColorImageResolution=") + imageDpi
         << QByteArray("-dGrayImageResolution=") + imageDpi
         << QByteArray("-dMonoImageResolution=") + monoResolution
         << outputFileArgument(outputPath)
         << input.toLocal8Bit();
    return args;
}

int GSCompressor::compress(const QString& input, const QString& outputDir, const QString& password)
{
    m_outputFileName = QFileInfo(input).fileName();
    const bool reserved = CommonUtils::duplicateFilenameHandle(outputDir, m_outputFileName, 0);
    const QString outputPath = outputDir + QLatin1Char('/') + m_outputFileName;

    // A password Ghostscript cannot use must never reach it: it may take the process down.
    if (!GhostscriptInputCheck::canDecrypt(input, passwordBytesFor(password))) {
        locatedLine(qWarning(), "GSCompressor", "compress", __LINE__) << "Input cannot be decrypted, code: " << InputUnreadable;
        if (reserved)
            QFile::remove(outputPath);
        return InputUnreadable;
    }

    void* instance = nullptr;
    gsapi_new_instance(&instance, nullptr);
    GhostscriptMessages messages;
    messages.attach(instance);

    QList<QByteArray> args = generateGhostscriptArgs(m_customCompressLevel, input, outputPath, password);
    std::vector<char*> argv;
    argv.reserve(size_t(args.size()));
    for (QByteArray& arg : args)
        argv.push_back(arg.data());

    int code = gsapi_init_with_args(instance, int(argv.size()), argv.data());
    if (code != 0)
        locatedLine(qWarning(), "GSCompressor", "compress", 56) << "Init with args error code: " << code;

    // The output is complete only once the interpreter has ended without an error.
    const int exitCode = gsapi_exit(instance);
    if (code == 0 && exitCode != 0) {
        code = exitCode;
        locatedLine(qWarning(), "GSCompressor", "compress", __LINE__) << "Exit error code: " << code;
    }
    if (code == 0 && messages.inputUnreadable()) {
        code = InputUnreadable;
        locatedLine(qWarning(), "GSCompressor", "compress", __LINE__) << "Input not readable, code: " << code;
    }
    if (code == 0)
        m_compressedSize = QFileInfo(outputPath).size();
    gsapi_delete_instance(instance);

    // Only the file this run reserved is ours to remove; a failed run leaves no output behind.
    if (code != 0 && reserved)
        QFile::remove(outputPath);
    return code;
}
