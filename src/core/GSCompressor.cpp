#include "GSCompressor.h"

#include "CommonUtils.h"
#include "GhostscriptInputCheck.h"
#include "GhostscriptProcess.h"
#include "LocatedLine.h"
#include "OutputEncryption.h"
#include "OutputFolder.h"
#include "PartialOutput.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <memory>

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

// Whether the output opens and holds every page of the input's tree: 0, or the failure code.
// Ghostscript finds each page by the counts the tree declares, and drops without a word the pages
// a count that lies hides from it: only the pages each tree really holds tell.
int checkOutputPages(const QString& output, int inputPages)
{
    const int outputPages = GhostscriptInputCheck::inspect(output, QByteArray()).pageCount; // -1: does not open
    // An input qpdf cannot read is Ghostscript's to judge: any page is then its output.
    const bool complete = inputPages > 0 ? outputPages == inputPages : outputPages > 0;
    return complete ? 0 : OutputInvalid;
}

} // namespace

std::atomic<GSCompressor::StageObserver> GSCompressor::s_stageObserver{nullptr};

GSCompressor::~GSCompressor() = default;

void GSCompressor::setStageObserver(StageObserver observer)
{
    s_stageObserver = observer;
}

bool GSCompressor::reachStage(const char* stage)
{
    if (const StageObserver observer = s_stageObserver)
        observer(stage);
    return true;
}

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
    const QString inputName = QFileInfo(input).fileName();
    m_outputFileName = inputName;
    // The folder the run begins with, held open: the output lands there wherever it is moved.
    const auto folder = std::make_shared<const OutputFolder>(outputDir);
    if (!folder->isOpen()) {
        locatedLine(qWarning(), "GSCompressor", "compress", __LINE__)
            << "Output folder refused, code: " << OutputFolderInvalid << outputDir;
        return OutputFolderInvalid;
    }
    // Absolute, the input path begins with "/": Ghostscript never takes it for an option, a pipe
    // or a device.
    const QString inputPath = QFileInfo(input).absoluteFilePath();
    const QByteArray passwordBytes = passwordBytesFor(password);

    // A password Ghostscript cannot use must never reach it: it may take the process down.
    const GhostscriptInputCheck::Report inputReport = GhostscriptInputCheck::inspect(inputPath, passwordBytes);
    if (!inputReport.decryptable) {
        locatedLine(qWarning(), "GSCompressor", "compress", __LINE__) << "Input cannot be decrypted, code: " << InputUnreadable;
        return InputUnreadable;
    }
    // A tree that loops, nests too deep or holds a node that is not clearly a page or a branch has
    // no count to check an output against, and may take Ghostscript down.
    if (inputReport.brokenPageTree) {
        locatedLine(qWarning(), "GSCompressor", "compress", __LINE__) << "Input not readable, code: " << InputUnreadable;
        return InputUnreadable;
    }
    // Ghostscript would make a blank page of nothing and call it a success.
    if (inputReport.pageCount == 0) {
        locatedLine(qWarning(), "GSCompressor", "compress", __LINE__) << "Input has no pages, code: " << InputHasNoPages;
        return InputHasNoPages;
    }

    // The name is known before the work begins: a name that cannot be given fails the run now.
    int nameNumber = 0;
    if (!CommonUtils::duplicateFilenameHandle(folder->fd(), m_outputFileName, nameNumber)) {
        locatedLine(qWarning(), "GSCompressor", "compress", __LINE__) << "Output not written, code: " << OutputNotWritten;
        return OutputNotWritten;
    }
    // A stage that cannot be made or named: the folder removed meanwhile has its own code.
    const auto stageFailure = [&folder](int error) -> int {
        if (folder->isRemoved())
            return OutputFolderInvalid;
        return error == EACCES || error == EPERM || error == EROFS ? OutputFolderNotWritable : OutputNotWritten;
    };

    // Every stage is written without a name (or under a hidden one): only a complete output gets
    // the real name.
    auto output = std::make_unique<PartialOutput>(folder, inputName);
    if (!output->create()) {
        const int code = stageFailure(output->error());
        locatedLine(qWarning(), "GSCompressor", "compress", __LINE__) << "Output folder not writable, code: " << code;
        return code;
    }

    const qint64 inputSize = QFileInfo(inputPath).size();
    const GhostscriptProcess::Bounds bounds = GhostscriptProcess::boundsFor(inputReport.pageCount, inputSize);
    int code = runGhostscript(inputPath, *output, password, bounds);
    if (code == 0) {
        keepGhostscriptStage(*output, inputName);
        reachStage("ghostscript");
        code = checkOutputPages(output->path(), inputReport.pageCount);
        if (code != 0)
            locatedLine(qWarning(), "GSCompressor", "compress", __LINE__) << "Output incomplete, code: " << code;
    }
    if (code == 0 && inputReport.encrypted) {
        // Ghostscript writes without encryption: the output takes the input's protection.
        auto encrypted = std::make_unique<PartialOutput>(folder, inputName);
        if (encrypted->create() && OutputEncryption::copy(inputPath, passwordBytes, output->path(), encrypted->path())) {
            reachStage("encryption");
            output = std::move(encrypted); // the decrypted stage goes at once
        } else {
            code = stageFailure(0);
            locatedLine(qWarning(), "GSCompressor", "compress", __LINE__) << "Output not encrypted, code: " << code;
        }
    }
    if (code == 0 && output->size() >= inputSize) {
        // A compressor that hands back a bigger file has failed at its one task: keep the input.
        const qint64 compressedSize = output->size();
        auto copy = std::make_unique<PartialOutput>(folder, inputName);
        if (copy->create() && copy->copyFrom(inputPath)) {
            reachStage("copy");
            output = std::move(copy);
            locatedLine(qInfo(), "GSCompressor", "compress", __LINE__)
                << "Output not smaller than the input, the input's bytes are kept: " << compressedSize << inputSize;
        } else {
            code = stageFailure(0);
            locatedLine(qWarning(), "GSCompressor", "compress", __LINE__) << "Input copy not written, code: " << code;
        }
    }
    QString finalName;
    const qint64 writtenSize = code == 0 ? output->size() : 0;
    if (code == 0 && !(output->takePermissionsOf(inputPath) && output->sync() && reachStage("publish")
                       && output->publish(nameNumber, finalName))) {
        code = stageFailure(0);
        locatedLine(qWarning(), "GSCompressor", "compress", __LINE__) << "Output not written, code: " << code;
    }
    if (code != 0)
        return code; // the stages go with their objects: a failed run leaves nothing behind

    m_outputFileName = finalName;
    m_compressedSize = writtenSize;
    return 0;
}

int GSCompressor::runGhostscript(const QString& input, const PartialOutput& stage, const QString& password,
                                 const GhostscriptProcess::Bounds& bounds)
{
    const QList<QByteArray> args = generateGhostscriptArgs(m_customCompressLevel, input, stage.path(), password);
    const GhostscriptProcess::Outcome outcome = GhostscriptProcess::run(args, stage.fd(), bounds);

    if (outcome.ending == GhostscriptProcess::Ending::Quit) {
        locatedLine(qInfo(), "GSCompressor", "compress", __LINE__).nospace().noquote()
            << "Compression cancelled, the program quits, code: " << CompressionCancelled << ", file: " << input;
        return CompressionCancelled;
    }
    if (outcome.ending != GhostscriptProcess::Ending::Finished) {
        int code = GhostscriptCrashed;
        QString ending;
        switch (outcome.ending) {
        case GhostscriptProcess::Ending::NotStarted:
            code = GhostscriptNotStarted;
            ending = QStringLiteral("Ghostscript helper not started: %1: %2")
                         .arg(GhostscriptProcess::helperPath(), qt_error_string(outcome.error));
            break;
        case GhostscriptProcess::Ending::Signalled:
            ending = QStringLiteral("Ghostscript ended by signal %1")
                         .arg(QLatin1String(GhostscriptProcess::signalName(outcome.signal)));
            break;
        case GhostscriptProcess::Ending::EndedOutside:
            code = GhostscriptEndedOutside;
            ending = QStringLiteral("Ghostscript ended by the system (SIGKILL)");
            break;
        case GhostscriptProcess::Ending::Unfinished:
            ending = outcome.exitStatus < 0
                ? QStringLiteral("Ghostscript ended unfinished, its exit status unknown")
                : QStringLiteral("Ghostscript ended unfinished with exit status %1").arg(outcome.exitStatus);
            break;
        case GhostscriptProcess::Ending::OverMemory:
            code = GhostscriptOverMemory;
            ending = QStringLiteral("Ghostscript over its memory bound of %1 bytes").arg(bounds.memoryBytes);
            break;
        case GhostscriptProcess::Ending::OverTime:
            code = GhostscriptOverTime;
            ending = QStringLiteral("Ghostscript over its processor time bound of %1 s").arg(bounds.cpuSeconds);
            break;
        case GhostscriptProcess::Ending::Finished:
        case GhostscriptProcess::Ending::Quit:
            break;
        }
        // Several runs go on at once: each line names its file.
        locatedLine(qWarning(), "GSCompressor", "compress", __LINE__).nospace().noquote()
            << ending << ", code: " << code << ", file: " << input;
        return code;
    }

    const GhostscriptReport& report = outcome.report;
    int code = report.initCode;
    if (code != 0)
        locatedLine(qWarning(), "GSCompressor", "compress", 56) << "Init with args error code: " << code;
    // The output is complete only once the interpreter has ended without an error.
    if (code == 0 && report.exitCode != 0) {
        code = report.exitCode;
        locatedLine(qWarning(), "GSCompressor", "compress", __LINE__) << "Exit error code: " << code;
    }

    // Ghostscript's own code may be 0 after each of these.
    if (report.outputWriteFailed) {
        code = OutputNotWritten;
        locatedLine(qWarning(), "GSCompressor", "compress", __LINE__) << "Output write error, code: " << code;
    } else if (report.pageDrawingFailed) {
        code = PageDrawingFailed;
        locatedLine(qWarning(), "GSCompressor", "compress", __LINE__) << "Page drawing error, code: " << code;
    } else if (code == 0 && report.inputUnreadable) {
        code = InputUnreadable;
        locatedLine(qWarning(), "GSCompressor", "compress", __LINE__) << "Input not readable, code: " << code;
    }
    return code;
}

void GSCompressor::keepGhostscriptStage(const PartialOutput& stage, const QString& inputName) const
{
    if (m_ghostscriptStageFolder.isEmpty())
        return;
    QDir().mkpath(m_ghostscriptStageFolder);
    stage.keepCopyAt(m_ghostscriptStageFolder + QLatin1Char('/') + inputName);
}
