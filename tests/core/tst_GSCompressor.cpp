/*
 * Tests the compression engine behind CompressFunction and GSCompressor. First come the exact
 * Ghostscript argument lists built for each mode, level, password and output path. Then whole runs
 * on generated PDFs check the result code and the output's name, size, mode, encryption and page
 * count, and that a failed, killed or disturbed run leaves no stray file. GSCompressor reports
 * named stages ("ghostscript", "encryption", "copy", "publish") to one observer, through which
 * StageHook acts mid-run and a child copy of this program kills itself. HiddenStages switches
 * between unnamed and hidden unfinished files; tmpfs rows skip unless run as root.
 */
#include "CompressFunction.h"
#include "FileMode.h"
#include "FolderEntries.h"
#include "GSCompressor.h"
#include "HelperProcesses.h"
#include "HiddenStages.h"
#include "HostileFixtures.h"
#include "MessageCapture.h"
#include "PageCount.h"
#include "PartialOutput.h"
#include "PdfFixtures.h"
#include "ScopedTmpDir.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using PdfFixtures::Encryption;
using PdfFixtures::PageTree;

// Lets PageTree be a QTest data column and travel through QFETCH.
Q_DECLARE_METATYPE(PdfFixtures::PageTree)

namespace {

// The test program started with this option compresses one file and exits: a run to be killed.
const char* const kChildOption = "--compress-in-child";

// The whole file, or an empty array when it cannot be opened, so a missing file compares unequal
// to any real PDF.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A tmpfs mounted on a folder for the life of this object (options such as "size=64k", flags such
// as MS_RDONLY), unmounted whatever happens. Only root may mount.
class MountedFileSystem
{
public:
    // Mounts only for an effective user ID of 0; otherwise mounted() stays false and reason() says
    // why, which callers hand to QSKIP. nosuid and nodev are added to whatever flags the caller
    // gives.
    MountedFileSystem(const QString& folder, const char* options, unsigned long flags = 0)
        : m_folder(QFile::encodeName(folder))
    {
        if (::geteuid() != 0) {
            m_reason = "mounting a file system needs root";
            return;
        }
        if (::mount("tmpfs", m_folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV | flags, options) != 0) {
            m_reason = "cannot mount a tmpfs here: " + QByteArray(std::strerror(errno));
            return;
        }
        m_mounted = true;
    }
    // A lazy MNT_DETACH unmount succeeds even while a file inside is still open, so the folder
    // below is bare again before its QTemporaryDir removes it.
    ~MountedFileSystem()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    MountedFileSystem(const MountedFileSystem&) = delete;
    MountedFileSystem& operator=(const MountedFileSystem&) = delete;

    bool mounted() const { return m_mounted; }
    QByteArray reason() const { return m_reason; }

private:
    QByteArray m_folder;
    QByteArray m_reason;
    // Decides whether the destructor unmounts, so a failed mount is never unmounted.
    bool m_mounted = false;
};

// Page trees of the three pages of a text document; padding objects beside the pages make a
// file large enough that its declared count stands for its pages when it is added.
PageTree flatTree(const QByteArray& rootCount, int padding = 2500)
{
    PageTree tree;
    tree.rootCount = rootCount;
    tree.padding = padding;
    return tree;
}
// The first two pages in a chain of depth branches below the root, the third beside them.
PageTree nestedTree(const QByteArray& rootCount, const QByteArray& branchCount, int depth, int padding)
{
    PageTree tree = flatTree(rootCount, padding);
    tree.nested = true;
    tree.branchCount = branchCount;
    tree.depth = depth;
    return tree;
}

// Compresses input into the folder "out" beside it: the run ends with expected, and leaves that
// folder empty when it fails, else with the output alone, of pages pages.
void checkTreeRun(const QString& input, int expected, int pages)
{
    // The output folder "out" sits beside the input and is left for the run to make.
    const QString outDir = QFileInfo(input).dir().filePath(QStringLiteral("out"));
    CompressFunction function;
    function.setLevel({MediumCompression, 5});
    // An empty password, as none of these inputs is encrypted.
    const Result result = function.compress(input, outDir, QString());
    QCOMPARE(result.code, expected);
    if (expected != 0) {
        QCOMPARE(entriesOf(outDir), QStringList());
        return;
    }
    QCOMPARE(entriesOf(outDir), QStringList{QFileInfo(input).fileName()});
    // pages comes from the caller: PdfFixtures::pageCount of the input in
    // declaredPageCountDecidesNothing, 2 in twoPageTrees.
    QCOMPARE(PdfFixtures::pageCount(result.outputPath), pages);
}

// What the engine's stage observer calls while this object lives, on the run's thread.
class StageHook
{
public:
    using Action = std::function<void(const QByteArray& stage)>;
    // One hook at a time. The action sits in a static because setStageObserver takes a plain
    // function pointer, which call is and a capturing lambda is not.
    explicit StageHook(Action action)
    {
        s_action = std::move(action);
        GSCompressor::setStageObserver(&call);
    }
    // The observer is cleared before the action, so a stage reported meanwhile finds no observer
    // rather than an empty std::function, which would throw.
    ~StageHook()
    {
        GSCompressor::setStageObserver(nullptr);
        s_action = nullptr;
    }
    StageHook(const StageHook&) = delete;
    StageHook& operator=(const StageHook&) = delete;

private:
    static void call(const char* stage) { s_action(QByteArray(stage)); }
    static Action s_action;
};

StageHook::Action StageHook::s_action;

// Sets the process umask for this object's life and restores the previous one; the mask is
// process-wide, so it also governs files other threads create meanwhile.
class ScopedUmask
{
public:
    // ::umask returns the mask it replaces, kept here for the destructor.
    explicit ScopedUmask(mode_t mask) : m_previous(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_previous); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_previous;
};

// The files a process holds open below folder, as the kernel names them (an unnamed file shows as
// "folder/#123 (deleted)").
QStringList openFilesBelow(qint64 pid, const QString& folder)
{
    QStringList found;
    const QString fdFolder = QStringLiteral("/proc/%1/fd").arg(pid);
    // Each entry of /proc/<pid>/fd is a link to what that descriptor has open.
    for (const QString& fd : QDir(fdFolder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(fdFolder + QLatin1Char('/') + fd);
        // The trailing slash keeps a sibling such as "out2" from matching a folder "out", and
        // leaves out the folder itself.
        if (target.startsWith(folder + QLatin1Char('/')))
            found << target;
    }
    return found;
}

} // namespace

class tst_GSCompressor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void workedExampleArguments();
    void arguments_data();
    void arguments();
    void passwordArgument_data();
    void passwordArgument();

    void imageInputShrinksAtLevelOne();
    void failuresLeaveNoOutput_data();
    void failuresLeaveNoOutput();
    void declaredPageCountDecidesNothing_data();
    void declaredPageCountDecidesNothing();
    void twoPageTrees_data();
    void twoPageTrees();
    void brokenPageTreeFailsBeforeGhostscript_data();
    void brokenPageTreeFailsBeforeGhostscript();
    void killedRunLeavesNothing_data();
    void killedRunLeavesNothing();
    void privateWhileRunning_data();
    void privateWhileRunning();
    void outputKeepsInputPermissions_data();
    void outputKeepsInputPermissions();
    void neverLargerThanTheInput_data();
    void neverLargerThanTheInput();
    void protectedInputStaysProtected_data();
    void protectedInputStaysProtected();
    void unreadableInputFailsWithoutOutput_data();
    void unreadableInputFailsWithoutOutput();
    void repeatedRunsNeverReplaceAFile();
    void nameIsChosenBeforeGhostscriptRuns_data();
    void nameIsChosenBeforeGhostscriptRuns();
    void outputLandsInTheFolderTheRunBeganWith_data();
    void outputLandsInTheFolderTheRunBeganWith();
    void unusualNamesAreWrittenAsGiven_data();
    void unusualNamesAreWrittenAsGiven();
    void simultaneousRunsIntoOneFolder();

private:
    // A PDF of a kind: "images", "endless" (a page Ghostscript never finishes: a run that ends only
    // when it is killed), "encrypted" (the images with the open password passwordOf() gives) or
    // "grows" (Ghostscript's output would be larger, so the input's bytes are copied).
    bool makeInput(const QString& kind, const QString& path) const;
    static QString passwordOf(const QString& kind);

    QTemporaryDir m_tmp;
    QString m_textPdf;     // 3 pages of text
    QString m_imagePdf;    // 2 pages of large images
    QString m_bigImagePdf; // 8 pages of large images: a run that takes a while
};

// Fixtures shared by every test; the eight-page m_bigImagePdf exists so that privateWhileRunning's
// run lasts long enough to be polled more than 20 times.
void tst_GSCompressor::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    m_textPdf = m_tmp.filePath(QStringLiteral("report.pdf"));
    m_imagePdf = m_tmp.filePath(QStringLiteral("photos.pdf"));
    QVERIFY(PdfFixtures::makeTextPdf(m_textPdf, 3));
    QVERIFY(PdfFixtures::makeImagePdf(m_imagePdf, 2));
    m_bigImagePdf = m_tmp.filePath(QStringLiteral("album.pdf"));
    QVERIFY(PdfFixtures::makeImagePdf(m_bigImagePdf, 8));
    QCOMPARE(PdfFixtures::pageCount(m_textPdf), 3);
    QCOMPARE(PdfFixtures::pageCount(m_imagePdf), 2);
}

bool tst_GSCompressor::makeInput(const QString& kind, const QString& path) const
{
    if (kind == QLatin1String("encrypted"))
        return PdfFixtures::encryptCopy(m_imagePdf, path, passwordOf(kind), Encryption::R6Aes256);
    if (kind == QLatin1String("grows"))
        return PdfFixtures::makeUnembeddedFontPdf(path, 2);
    if (kind == QLatin1String("endless"))
        return HostileFixtures::makeZeroColumnFaxImage(path);
    // Any other kind, "images" included, is a plain copy of the two-page image PDF.
    return QFile::copy(m_imagePdf, path);
}

QString tst_GSCompressor::passwordOf(const QString& kind)
{
    // Callers pass the empty string as "no password".
    return kind == QLatin1String("encrypted") ? QStringLiteral("user") : QString();
}

// Medium gives images and grey 168 and mono 400, just as the medium rows of arguments do with
// custom levels 2 and 5, so the 7 passed here changes nothing. The list has 24 entries with the
// input last.
void tst_GSCompressor::workedExampleArguments()
{
    GSCompressor compressor;
    compressor.setCompressLevel(MediumCompression);
    const QList<QByteArray> expected{
        "gs", "-sDEVICE=pdfwrite", "-dNOPAUSE", "-dBATCH", "-dQUIET",
        "-dColorImageDownsampleType=/Bicubic", "-dGrayImageDownsampleType=/Bicubic",
        "-sColorConversionStrategy=RGB", "-dColorImageFilter=/DCTEncode", "-dGrayImageFilter=/DCTEncode",
        "-dMonoImageFilter=/CCITTFaxEncode", "-dDownsampleColorImages=true", "-dDownsampleGrayImages=true",
        "-dDownsampleMonoImages=true", "-dAutoFilterColorImages=false", "-dAutoFilterGrayImages=false",
        "-dColorImageDownsampleThreshold=1.0", "-dGrayImageDownsampleThreshold=1.0",
        "-dMonoImageDownsampleThreshold=1.0", "-dColorImageResolution=168", "-dGrayImageResolution=168",
        "-dMonoImageResolution=400", "-sOutputFile=/Volumes/Data/out/report.pdf", "/Volumes/Data/in/report.pdf"};
    QCOMPARE(compressor.generateGhostscriptArgs(7, QStringLiteral("/Volumes/Data/in/report.pdf"),
                                                QStringLiteral("/Volumes/Data/out/report.pdf"), QString()),
             expected);
}

// The rows fix the level table. Small is level 1 (images 72, mono 150), medium level 5 (168, 400)
// and large level 10 (288, 900). Custom levels step the image resolution by 24 from 72, so level 4
// gives 72 + 3 × 24 = 144. Levels 1 to 3 subsample to grey, 4 to 7 use bicubic RGB, and 8 up leave
// colour unchanged. Modes 3, 4 and 99 take the custom level clamped to 1..10.
void tst_GSCompressor::arguments_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("customLevel");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("outputPath");
    QTest::addColumn<QByteArray>("downsampleType");
    QTest::addColumn<QByteArray>("conversion");
    QTest::addColumn<int>("imageDpi");
    QTest::addColumn<int>("monoResolution");
    QTest::addColumn<QByteArray>("outputArgument");

    const QString out = QStringLiteral("/o/report.pdf");
    const QByteArray outArg = "-sOutputFile=/o/report.pdf";
    QTest::newRow("small file ignores the custom level") << 0 << 9 << "" << out << QByteArray("/Subsample")
                                                          << QByteArray("Gray") << 72 << 150 << outArg;
    QTest::newRow("medium file") << 1 << 2 << "" << out << QByteArray("/Bicubic") << QByteArray("RGB") << 168
                                 << 400 << outArg;
    QTest::newRow("large file") << 2 << 1 << "" << out << QByteArray("/Bicubic")
                                << QByteArray("LeaveColorUnchanged") << 288 << 900 << outArg;
    QTest::newRow("custom 3 is the last grey level") << 3 << 3 << "" << out << QByteArray("/Subsample")
                                                      << QByteArray("Gray") << 120 << 250 << outArg;
    QTest::newRow("custom 4 is the first RGB level") << 3 << 4 << "" << out << QByteArray("/Bicubic")
                                                      << QByteArray("RGB") << 144 << 300 << outArg;
    QTest::newRow("custom 7 is the last RGB level") << 3 << 7 << "" << out << QByteArray("/Bicubic")
                                                     << QByteArray("RGB") << 216 << 600 << outArg;
    QTest::newRow("custom 8 leaves colours unchanged") << 3 << 8 << "" << out << QByteArray("/Bicubic")
                                                        << QByteArray("LeaveColorUnchanged") << 240 << 700
                                                        << outArg;
    QTest::newRow("mode 4 uses the custom level") << 4 << 6 << "" << out << QByteArray("/Bicubic")
                                                   << QByteArray("RGB") << 192 << 500 << outArg;
    QTest::newRow("mode 99 uses the custom level") << 99 << 2 << "" << out << QByteArray("/Subsample")
                                                    << QByteArray("Gray") << 96 << 200 << outArg;
    QTest::newRow("level 0 is clamped to 1") << 3 << 0 << "" << out << QByteArray("/Subsample")
                                              << QByteArray("Gray") << 72 << 150 << outArg;
    QTest::newRow("negative level is clamped to 1") << 3 << -5 << "" << out << QByteArray("/Subsample")
                                                     << QByteArray("Gray") << 72 << 150 << outArg;
    QTest::newRow("level 11 is clamped to 10") << 3 << 11 << "" << out << QByteArray("/Bicubic")
                                                << QByteArray("LeaveColorUnchanged") << 288 << 900 << outArg;
    // 65535 is the largest quint16, the type setLevel is given levels in elsewhere in this file.
    QTest::newRow("largest stored level is clamped to 10") << 3 << 65535 << "" << out << QByteArray("/Bicubic")
                                                            << QByteArray("LeaveColorUnchanged") << 288 << 900
                                                            << outArg;
    QTest::newRow("ASCII password") << 1 << 5 << "secret" << out << QByteArray("/Bicubic") << QByteArray("RGB")
                                    << 168 << 400 << outArg;
    QTest::newRow("non-ASCII password as UTF-8") << 1 << 5 << QStringLiteral("pässwörd日本") << out
                                                 << QByteArray("/Bicubic") << QByteArray("RGB") << 168 << 400
                                                 << outArg;
    QTest::newRow("percent signs are doubled for Ghostscript")
        << 1 << 5 << "" << QStringLiteral("/o/50%1d/%d.pdf") << QByteArray("/Bicubic") << QByteArray("RGB") << 168
        << 400 << QByteArray("-sOutputFile=/o/50%%1d/%%d.pdf");
    QTest::newRow("non-ASCII output path") << 1 << 5 << "" << QStringLiteral("/o/été/報告.pdf")
                                           << QByteArray("/Bicubic") << QByteArray("RGB") << 168 << 400
                                           << QByteArray("-sOutputFile=") + QStringLiteral("/o/été/報告.pdf").toUtf8();
}

void tst_GSCompressor::arguments()
{
    QFETCH(int, mode);
    QFETCH(int, customLevel);
    QFETCH(QString, password);
    QFETCH(QString, outputPath);
    QFETCH(QByteArray, downsampleType);
    QFETCH(QByteArray, conversion);
    QFETCH(int, imageDpi);
    QFETCH(int, monoResolution);
    QFETCH(QByteArray, outputArgument);

    GSCompressor compressor;
    compressor.setCompressLevel(CompressionMode(mode));
    // The input name looks like a Ghostscript option and holds a space; it must come through as
    // one unchanged argument.
    const QString input = QStringLiteral("/in/-dSAFER report.pdf");
    const QList<QByteArray> args = compressor.generateGhostscriptArgs(customLevel, input, outputPath, password);

    // A password adds one argument at index 5 and moves each later one up by one: 24 arguments
    // without it, 25 with it.
    const int offset = password.isEmpty() ? 0 : 1;
    QCOMPARE(args.size(), 24 + offset);
    QCOMPARE(args.mid(0, 5), (QList<QByteArray>{"gs", "-sDEVICE=pdfwrite", "-dNOPAUSE", "-dBATCH", "-dQUIET"}));
    if (!password.isEmpty())
        QCOMPARE(args.at(5), QByteArray("-sPDFPassword=") + password.toUtf8());
    // Without a password, no argument may carry one.
    for (const QByteArray& arg : args)
        QVERIFY(password.isEmpty() ? !arg.startsWith("-sPDFPassword") : true);

    QCOMPARE(args.at(5 + offset), QByteArray("-dColorImageDownsampleType=") + downsampleType);
    QCOMPARE(args.at(6 + offset), QByteArray("-dGrayImageDownsampleType=") + downsampleType);
    QCOMPARE(args.at(7 + offset), QByteArray("-sColorConversionStrategy=") + conversion);
    QCOMPARE(args.at(19 + offset), "-dColorImageResolution=" + QByteArray::number(imageDpi));
    QCOMPARE(args.at(20 + offset), "-dGrayImageResolution=" + QByteArray::number(imageDpi));
    QCOMPARE(args.at(21 + offset), "-dMonoImageResolution=" + QByteArray::number(monoResolution));
    QCOMPARE(args.at(22 + offset), outputArgument);
    QCOMPARE(args.last(), input.toLocal8Bit()); // the input always last, with no option before it
}

// storedBytes are the bytes the file is known to store for its password, given through
// setPasswordBytes. When they are unknown or equal the UTF-8 of the typed text, the text goes as
// -sPDFPassword. Otherwise the stored bytes go as a hex string, three bytes here giving six hex
// digits.
void tst_GSCompressor::passwordArgument_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("storedBytes");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("typed text when the stored bytes are unknown")
        << QStringLiteral("clé") << QByteArray() << QByteArray("-sPDFPassword=cl\xc3\xa9");
    QTest::newRow("typed text when the file stores its UTF-8")
        << QStringLiteral("clé") << QByteArray("cl\xc3\xa9") << QByteArray("-sPDFPassword=cl\xc3\xa9");
    QTest::newRow("hex string when the file stores another encoding")
        << QStringLiteral("clé") << QByteArray("cl\xe9") << QByteArray("-dPDFPassword=<636ce9>");
}

void tst_GSCompressor::passwordArgument()
{
    QFETCH(QString, password);
    QFETCH(QByteArray, storedBytes);
    QFETCH(QByteArray, expected);

    GSCompressor compressor;
    compressor.setPasswordBytes(storedBytes);
    const QList<QByteArray> args =
        compressor.generateGhostscriptArgs(5, QStringLiteral("/in.pdf"), QStringLiteral("/o/in.pdf"), password);
    // 25 arguments: the 24 of a passwordless run plus the password at index 5.
    QCOMPARE(args.size(), 25);
    QCOMPARE(args.at(5), expected);
}

// HighCompression on the two-page image PDF: the output keeps the input's file name in the new
// folder, keeps both pages and must be under half the input's size. getCompressedName and
// getCompressedSize must describe that output.
void tst_GSCompressor::imageInputShrinksAtLevelOne()
{
    QTemporaryDir out;
    CompressFunction function;
    function.setLevel({HighCompression, 5});
    const Result result = function.compress(m_imagePdf, out.path(), QString());

    QCOMPARE(result.code, 0);
    QCOMPARE(result.outputPath, out.path() + QStringLiteral("/photos.pdf"));
    QCOMPARE(function.getCompressedName(), QStringLiteral("photos.pdf"));
    QCOMPARE(PdfFixtures::pageCount(result.outputPath), 2);
    QCOMPARE(function.getCompressedSize(), QFileInfo(result.outputPath).size());
    // On failure the message shows the two sizes as "before -> after".
    QVERIFY2(function.getCompressedSize() < QFileInfo(m_imagePdf).size() / 2,
             qPrintable(QStringLiteral("%1 -> %2").arg(QFileInfo(m_imagePdf).size()).arg(function.getCompressedSize())));
}

void tst_GSCompressor::failuresLeaveNoOutput_data()
{
    // input: "text", "images", "no pages" or "drawing error" (page 2 cannot be drawn).
    // folder: "out" (a new folder), "full" (a 64 KiB file system), "read-only" (an existing
    // folder this user cannot write in), or the output folder's text itself, where {dir} stands
    // for the test's folder.
    // hidden: the stages are written under hidden names, as where the file system has no unnamed
    // files.
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("hidden");

    // The empty document is run only with unnamed stages.
    QTest::newRow("PDF without pages") << "no pages" << "out" << int(InputHasNoPages) << false;
    for (const bool hidden : {false, true}) {
        const char* const stages = hidden ? ", hidden stages" : "";
        QTest::addRow("page Ghostscript cannot draw%s", stages) << "drawing error" << "out" << int(PageDrawingFailed) << hidden;
        QTest::addRow("full output file system%s", stages) << "images" << "full" << int(OutputNotWritten) << hidden;
        QTest::addRow("folder this user cannot write in%s", stages)
            << "text" << "read-only" << int(OutputFolderNotWritable) << hidden;
    }
    // Each of these six folders is refused as OutputFolderInvalid. The pipe and option rows would
    // make {dir}/piped if the text reached a shell or Ghostscript's pipe device, and the final
    // check of the test folder would catch that.
    QTest::newRow("folder starting with a pipe") << "text" << "|touch {dir}/piped" << int(OutputFolderInvalid) << false;
    QTest::newRow("Ghostscript pipe device") << "text" << "%pipe%touch {dir}/piped" << int(OutputFolderInvalid) << false;
    QTest::newRow("option as folder") << "text" << "-sOutputFile={dir}/piped" << int(OutputFolderInvalid) << false;
    QTest::newRow("relative folder") << "text" << "relative out" << int(OutputFolderInvalid) << false;
    QTest::newRow("empty folder") << "text" << "" << int(OutputFolderInvalid) << false;
    QTest::newRow("folder below a file") << "text" << "{dir}/input.pdf/out" << int(OutputFolderInvalid) << false;
}

void tst_GSCompressor::failuresLeaveNoOutput()
{
    QFETCH(QString, input);
    QFETCH(QString, folder);
    QFETCH(int, expected);
    QFETCH(bool, hidden);

    QTemporaryDir dir;
    const QString inputPath = dir.filePath(QStringLiteral("input.pdf"));
    if (input == QLatin1String("no pages"))
        QVERIFY(PdfFixtures::makeZeroPagePdf(inputPath));
    else if (input == QLatin1String("drawing error"))
        QVERIFY(PdfFixtures::damagedPageCopy(m_textPdf, inputPath, 2));
    else
        QVERIFY(QFile::copy(input == QLatin1String("images") ? m_imagePdf : m_textPdf, inputPath));

    // mounted is declared after dir, so it is destroyed first and the tmpfs is gone before
    // QTemporaryDir removes the folder.
    std::unique_ptr<MountedFileSystem> mounted;
    QString outDir = folder;
    // {dir} is replaced first; the named kinds "out", "full" and "read-only" then set outDir to
    // their own folder.
    outDir.replace(QStringLiteral("{dir}"), dir.path());
    if (folder == QLatin1String("out")) {
        outDir = dir.filePath(QStringLiteral("out"));
    } else if (folder == QLatin1String("full")) {
        outDir = dir.filePath(QStringLiteral("full"));
        QVERIFY(QDir().mkpath(outDir));
        // 64 KiB is too small for the image output, so writing fails with OutputNotWritten.
        mounted = std::make_unique<MountedFileSystem>(outDir, "size=64k");
        if (!mounted->mounted())
            QSKIP(mounted->reason().constData());
    } else if (folder == QLatin1String("read-only")) {
        outDir = dir.filePath(QStringLiteral("read-only"));
        QVERIFY(QDir().mkpath(outDir));
        // Root writes in any folder whatever its mode: for root, a file system mounted read-only.
        if (::geteuid() == 0) {
            mounted = std::make_unique<MountedFileSystem>(outDir, "size=64k", MS_RDONLY);
            if (!mounted->mounted())
                QSKIP(mounted->reason().constData());
        } else {
            // The owner may read and enter the folder but not write in it.
            QVERIFY(QFile::setPermissions(outDir, QFile::ReadOwner | QFile::ExeOwner));
        }
    }

    // Run from the test's folder, so that a relative folder would show up there.
    const QString previousCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    // HiddenStages holds only for this object's life, around the run.
    const HiddenStages stages(hidden);
    CompressFunction function;
    function.setLevel({LowCompression, 5});
    const Result result = function.compress(inputPath, outDir, QString());
    // The current folder is restored before any check, since a failing QCOMPARE returns at once.
    QVERIFY(QDir::setCurrent(previousCurrent));
    // Write permission is given back so QTemporaryDir can remove the folder; a read-only mount
    // needs nothing, being unmounted.
    if (folder == QLatin1String("read-only") && !mounted)
        QVERIFY(QFile::setPermissions(outDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    QCOMPARE(result.code, expected);
    // A function that has not yet succeeded reports size 0.
    QCOMPARE(function.getCompressedSize(), 0);
    QVERIFY(!QFileInfo::exists(result.outputPath));
    // An existing absolute folder must be empty. Every other outDir, such as "relative out", "" or
    // "|touch {dir}/piped", is not an existing absolute folder. For those, the test folder must
    // still hold input.pdf alone: no piped file and no relative folder.
    if (QDir::isAbsolutePath(outDir) && QFileInfo(outDir).isDir())
        QCOMPARE(entriesOf(outDir), QStringList()); // not even a hidden unfinished file
    else // nothing was created, and no command ran
        QCOMPARE(entriesOf(dir.path()), QStringList{QStringLiteral("input.pdf")});
}

void tst_GSCompressor::declaredPageCountDecidesNothing_data()
{
    // What the page tree declares must neither fail a good run nor let a run that lost pages pass:
    // the pages the tree really holds decide. Ghostscript finds each page by the declared counts
    // and drops, without a word, the pages a lying count hides. A large file has enough objects
    // beside its three pages that its declared count stands for its pages when it is added; a
    // small one is walked then.
    QTest::addColumn<PageTree>("tree");
    QTest::addColumn<int>("expected");
    PageTree indirect = flatTree("1");
    indirect.indirectCount = true;
    PageTree noPage = flatTree("3");
    noPage.pagesRemoved = true;
    PageTree singlePage = flatTree("1");
    singlePage.singlePageRoot = true;

    QTest::newRow("large, count true") << flatTree("3") << 0;
    QTest::newRow("large, count too low") << flatTree("2") << 0;
    QTest::newRow("large, count too high") << flatTree("4") << 0;
    QTest::newRow("large, count negative") << flatTree("-3") << 0;
    QTest::newRow("large, count huge") << flatTree("1000000000000") << 0;
    QTest::newRow("large, count indirect and too low") << indirect << 0;
    QTest::newRow("large, a branch lies and the root with it") << nestedTree("4", "3", 1, 2500) << 0;
    QTest::newRow("large, count but no page") << noPage << int(InputHasNoPages);
    QTest::newRow("large, a single page in place of the tree") << singlePage << int(InputHasNoPages);
    QTest::newRow("small, count too high") << flatTree("4", 0) << 0;

    for (const int padding : {2500, 0}) {
        const char* const size = padding > 0 ? "large" : "small";
        // A branch declaring 1 while it holds two pages hides one from Ghostscript, so the output
        // has fewer pages than the tree and the run fails as OutputInvalid. Declaring 4 hides
        // nothing and succeeds.
        QTest::addRow("%s, a branch declares too few, the root agrees with it", size)
            << nestedTree("2", "1", 1, padding) << int(OutputInvalid);
        QTest::addRow("%s, a branch declares too many, the root agrees with it", size)
            << nestedTree("5", "4", 1, padding) << 0;
        // With as many kids as it declares pages, the root is taken at its word.
        QTest::addRow("%s, the root declares as many pages as it has kids", size)
            << nestedTree("2", "", 1, padding) << int(OutputInvalid);
        QTest::addRow("%s, a lie two levels down", size) << nestedTree("2", "1", 2, padding) << int(OutputInvalid);
        PageTree twice = flatTree("4", padding);
        twice.lastPageTwice = true;
        QTest::addRow("%s, a page listed twice", size) << twice << 0;
        // kMaxDepth - 1 branches is the deepest tree that runs;
        // brokenPageTreeFailsBeforeGhostscript takes kMaxDepth, one more, and fails.
        QTest::addRow("%s, at the depth bound", size) << nestedTree("3", "", PageCount::kMaxDepth - 1, padding) << 0;
    }
}

// The expected page count is PdfFixtures::pageCount of the input, not the count the tree declares.
void tst_GSCompressor::declaredPageCountDecidesNothing()
{
    QFETCH(PageTree, tree);
    QFETCH(int, expected);

    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("tree.pdf"));
    QVERIFY(PdfFixtures::declaredCountCopy(m_textPdf, input, tree));
    checkTreeRun(input, expected, PdfFixtures::pageCount(input));
}

void tst_GSCompressor::twoPageTrees_data()
{
    // A kid that is no page object counts no page: after the last page Ghostscript writes both
    // pages; between them it stops at that kid and writes one, and the run fails with nothing left.
    // A root whose /Parent leads out of the tree is walked from itself.
    QTest::addColumn<QByteArray>("kids");
    QTest::addColumn<QByteArray>("count");
    QTest::addColumn<QByteArray>("rootKeys");
    QTest::addColumn<int>("expected");
    for (const QByteArray& stray : {QByteArray("null"), QByteArray("50 0 R"), QByteArray("42")}) {
        QTest::addRow("%s after the last page", stray.constData()) << "3 0 R 4 0 R " + stray << QByteArray("2") << QByteArray() << 0;
        QTest::addRow("%s between the pages", stray.constData())
            << "3 0 R " + stray + " 4 0 R" << QByteArray("3") << QByteArray() << int(OutputInvalid);
    }
    QTest::newRow("the root's /Parent is the catalogue") << QByteArray("3 0 R 4 0 R") << QByteArray("2")
                                                         << QByteArray("/Parent 1 0 R") << 0;
    QTest::newRow("the root's /Parent is the document information")
        << QByteArray("3 0 R 4 0 R") << QByteArray("2") << QByteArray("/Parent 5 0 R") << 0;
}

void tst_GSCompressor::twoPageTrees()
{
    QFETCH(QByteArray, kids);
    QFETCH(QByteArray, count);
    QFETCH(QByteArray, rootKeys);
    QFETCH(int, expected);

    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("tree.pdf"));
    // Padded so that Ghostscript's output is the smaller, and kept.
    QVERIFY(PdfFixtures::makeTwoPagePdf(input, kids, count, rootKeys, 2500));
    // The output must hold both pages.
    checkTreeRun(input, expected, 2);
}

void tst_GSCompressor::brokenPageTreeFailsBeforeGhostscript_data()
{
    // A tree that loops, nests too deep or holds a node that is neither a page nor a branch has no
    // count to check an output against: the run fails before Ghostscript starts, large file or small.
    QTest::addColumn<PageTree>("tree");
    QTest::addColumn<int>("chain"); // > 0: in place of tree, a chain this deep (makeDeepTreePdf)
    for (const int padding : {2500, 0}) {
        const char* const size = padding > 0 ? "large" : "small";
        PageTree loop = nestedTree("3", "", 1, padding);
        loop.loop = true;
        QTest::addRow("%s, a branch lists the root", size) << loop << 0;
        PageTree shared = nestedTree("5", "", 1, padding);
        shared.sharedBranch = true;
        QTest::addRow("%s, the root lists one branch twice", size) << shared << 0;
        // Ghostscript would print the branch as a blank page in place of what it holds.
        PageTree branchAsPage = nestedTree("3", "", 1, padding);
        branchAsPage.branchType = "/Page";
        QTest::addRow("%s, a branch that calls itself a page", size) << branchAsPage << 0;
        QTest::addRow("%s, one past the depth bound", size) << nestedTree("3", "", PageCount::kMaxDepth, padding) << 0;
    }
    // Ghostscript itself dies of a stack overflow on the deepest.
    QTest::newRow("25,000 levels") << PageTree() << 25000;
    QTest::newRow("100,000 levels") << PageTree() << 100000;
}

void tst_GSCompressor::brokenPageTreeFailsBeforeGhostscript()
{
    QFETCH(PageTree, tree);
    QFETCH(int, chain);

    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("tree.pdf"));
    QVERIFY(chain > 0 ? PdfFixtures::makeDeepTreePdf(input, chain, "3")
                      : PdfFixtures::declaredCountCopy(m_textPdf, input, tree));
    const QString outDir = dir.filePath(QStringLiteral("out"));
    CompressFunction function;
    function.setLevel({MediumCompression, 5});
    MessageCapture capture;
    const Result result = function.compress(input, outDir, QString());
    // Every row fails as InputUnreadable with the output folder untouched. The capture must hold
    // exactly one "Input not readable" line with that code, so the failure is logged once.
    QCOMPARE(result.code, int(InputUnreadable));
    QCOMPARE(entriesOf(outDir), QStringList());
    QCOMPARE(capture.matching(QStringLiteral("Input not readable, code:  -1001")).size(), 1);
}

void tst_GSCompressor::killedRunLeavesNothing_data()
{
    // input: as makeInput() makes it. kill: at the run's first open file in the output folder
    // ("0"), after so many milliseconds of its helper's work, or at a stage of the run. A run
    // killed while Ghostscript works has a page it never finishes: however late this test gets to
    // the kill on a busy machine, the run is still there to be killed.
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("kill");
    QTest::addColumn<bool>("hidden");

    // "0" kills at the first file the child opens in out, as Ghostscript begins.
    QTest::newRow("killed as Ghostscript begins") << "endless" << "0" << false;
    QTest::newRow("killed while Ghostscript works") << "endless" << "400" << false;
    QTest::newRow("killed with Ghostscript's output complete") << "images" << "ghostscript" << false;
    QTest::newRow("killed with the output re-encrypted") << "encrypted" << "encryption" << false;
    QTest::newRow("killed with the input's bytes copied") << "grows" << "copy" << false;
    QTest::newRow("killed just before the output is named") << "images" << "publish" << false;
    QTest::newRow("hidden stages, killed while Ghostscript works") << "endless" << "400" << true;
    QTest::newRow("hidden stages, killed with the output re-encrypted") << "encrypted" << "encryption" << true;
    QTest::newRow("hidden stages, killed just before the output is named") << "images" << "publish" << true;
}

void tst_GSCompressor::killedRunLeavesNothing()
{
    QFETCH(QString, input);
    QFETCH(QString, kill);
    QFETCH(bool, hidden);

    QTemporaryDir dir;
    const QString inputPath = dir.filePath(QStringLiteral("album.pdf"));
    QVERIFY(makeInput(input, inputPath));
    const QString password = passwordOf(input);
    const QString out = dir.filePath(QStringLiteral("out"));
    const QString scratch = dir.filePath(QStringLiteral("scratch")); // the child's temporary folder
    QVERIFY(QDir().mkpath(out));
    QVERIFY(QDir().mkpath(scratch));

    QProcess child;
    // The child's output goes straight to this process's channels.
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // TMPDIR sends the child's temporary files, and those of any process it starts, to scratch,
    // where they can be checked afterwards.
    environment.insert(QStringLiteral("TMPDIR"), scratch);
    child.setProcessEnvironment(environment);
    // "0" and "400" start with a digit and are kills from here; a stage name makes the child kill
    // itself, and this process only waits.
    const bool timed = kill.at(0).isDigit();
    QList<qint64> helpers;
    // The arguments are what compressInChild reads: the input, the output folder, the stage to die
    // at or "-", "hidden" or "unnamed", and the password.
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kChildOption), inputPath, out, timed ? QStringLiteral("-") : kill,
                 hidden ? QStringLiteral("hidden") : QStringLiteral("unnamed"), password});
    QVERIFY(child.waitForStarted());
    if (timed) {
        // Waits up to 30 s for a file open below out or for the child to stop; if it stopped, the
        // running check below fails.
        QTRY_VERIFY_WITH_TIMEOUT(!openFilesBelow(child.processId(), out).isEmpty() || child.state() != QProcess::Running,
                                 30000);
        // For "400", waits until a Ghostscript helper shows up and then 400 ms more; for "0",
        // kills at once.
        if (kill.toInt() > 0) {
            // Ghostscript at work for a while: its helper seen, then given the time.
            QTRY_VERIFY_WITH_TIMEOUT(!(helpers = HelperProcesses::of(child.processId())).isEmpty()
                                         || child.state() != QProcess::Running,
                                     30000);
            QTest::qWait(kill.toInt());
        } else {
            // For "0" the helpers are read just before the kill and may be none yet, which is
            // accepted here.
            helpers = HelperProcesses::of(child.processId());
        }
        // The child must still be running, or the kill would not interrupt the run.
        QVERIFY(child.state() == QProcess::Running);
        child.kill();
    }
    QVERIFY(child.waitForFinished(60000));
    // raise(SIGKILL) in the child ends the same way as a kill from here.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit); // killed, not ended
    // Ghostscript's helper ends with the program.
    if (kill.toInt() > 0)
        QVERIFY2(!helpers.isEmpty(), "no helper was running when the program was killed");
    // Each helper seen must be gone within 5 s of the program's death.
    for (qint64 helper : helpers)
        QTRY_VERIFY_WITH_TIMEOUT(HelperProcesses::ended(helper), 5000);

    // Nothing of the document is left under any name, Ghostscript's scratch files included; where
    // the stages have hidden names, only those, for the owner alone.
    QCOMPARE(entriesOf(scratch), QStringList());
    if (!hidden)
        QCOMPARE(entriesOf(out), QStringList());
    // Whatever the stages, no visible entry is left.
    QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    for (const QString& entry : entriesOf(out)) {
        // With hidden stages any leftover is the hidden name made from album.pdf,
        // ".album.pdf.unfinished-" plus a suffix, and only the owner may read or write it.
        QVERIFY2(entry.startsWith(QLatin1String(".album.pdf.unfinished-")), qPrintable(entry));
        QCOMPARE(fileMode(out + QLatin1Char('/') + entry), 0600);
    }
}

void tst_GSCompressor::privateWhileRunning_data()
{
    QTest::addColumn<bool>("hidden");
    QTest::newRow("unnamed stages") << false;
    QTest::newRow("hidden stages") << true;
}

// The input is encrypted and 0600, while umask 022 would let a file made without care come out
// 0644. Another thread runs the compression while this one polls both folders about every 0.5 ms.
void tst_GSCompressor::privateWhileRunning()
{
    QFETCH(bool, hidden);

    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("private.pdf"));
    QVERIFY(PdfFixtures::encryptCopy(m_bigImagePdf, input, QStringLiteral("user"), Encryption::R6Aes256));
    // Owner-only, so an output of 0600 shows the input's mode carried over.
    QVERIFY(QFile::setPermissions(input, QFile::ReadOwner | QFile::WriteOwner));
    const QString out = dir.filePath(QStringLiteral("out"));
    const QString scratch = dir.filePath(QStringLiteral("scratch"));
    QVERIFY(QDir().mkpath(out));
    QVERIFY(QDir().mkpath(scratch));

    const ScopedUmask mask(022);
    // ScopedTmpDir sends the run's temporary files to scratch, which is polled too.
    const ScopedTmpDir tmpDir(scratch);
    const HiddenStages stages(hidden);
    Result result;
    // Atomic because the run thread sets it and this thread reads it; the thread is joined before
    // result is read.
    std::atomic<bool> done{false};
    std::thread run([&] {
        CompressFunction function;
        function.setLevel({MediumCompression, 5});
        result = function.compress(input, out, QStringLiteral("user"));
        done = true;
    });

    // Every entry seen while the run goes on: none readable by anyone but the owner, and with
    // unnamed stages none at all until the output has its name.
    QStringList exposed;
    int looks = 0;
    while (!done) {
        ++looks;
        for (const QString& folder : {out, scratch}) {
            for (const QString& entry : entriesOf(folder)) {
                const QString path = folder + QLatin1Char('/') + entry;
                const int mode = fileMode(path);
                const bool named = folder == out && entry == QLatin1String("private.pdf");
                // The bits in 077 are the group and other permissions; an entry reported with mode
                // -1 is judged by its name alone.
                if ((mode != -1 && (mode & 077) != 0) || (!hidden && !named))
                    exposed << QStringLiteral("%1 %2").arg(path).arg(mode, 0, 8);
            }
        }
        QThread::usleep(500);
    }
    run.join();
    // The same entry is seen on many looks, so each is listed once.
    exposed.removeDuplicates();

    QCOMPARE(result.code, 0);
    // Fewer than 21 looks would mean the run ended before it could be watched, proving nothing.
    QVERIFY2(looks > 20, "the run was too short to be watched");
    QCOMPARE(exposed, QStringList());
    QCOMPARE(entriesOf(out), QStringList{QStringLiteral("private.pdf")});
    // The output keeps the input's 0600, not the 0644 the umask would allow.
    QCOMPARE(fileMode(result.outputPath), 0600);
    // The output stays locked: it opens only with "user".
    QVERIFY(!PdfFixtures::encryptionFacts(result.outputPath).opens);
    QVERIFY(PdfFixtures::encryptionFacts(result.outputPath, "user").opens);
}

void tst_GSCompressor::outputKeepsInputPermissions_data()
{
    // input: as makeInput() makes it; the modes in octal.
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("inputMode");
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("hidden");

    // The rows agree with the input's mode less the umask and less every execute bit: 0664 with
    // 022 gives 0644, 0644 with 077 gives 0600, and 0755 with 022 gives 0644.
    QTest::newRow("0644 stays 0644") << "images" << 0644 << 022 << 0644 << false;
    QTest::newRow("0600 stays 0600") << "images" << 0600 << 022 << 0600 << false;
    QTest::newRow("group-readable 0640 stays 0640") << "images" << 0640 << 022 << 0640 << false;
    QTest::newRow("read-only 0400 stays 0400") << "images" << 0400 << 022 << 0400 << false;
    QTest::newRow("the umask takes group writing from 0664") << "images" << 0664 << 022 << 0644 << false;
    QTest::newRow("an owner-only umask makes 0644 owner-only") << "images" << 0644 << 077 << 0600 << false;
    QTest::newRow("execute bits are not carried over") << "images" << 0755 << 022 << 0644 << false;
    QTest::newRow("the input's copy of a 0600 input") << "grows" << 0600 << 022 << 0600 << false;
    QTest::newRow("the input's copy of a 0644 input") << "grows" << 0644 << 022 << 0644 << false;
    QTest::newRow("re-encrypted 0640 input") << "encrypted" << 0640 << 022 << 0640 << false;
    QTest::newRow("hidden stages, 0600 stays 0600") << "images" << 0600 << 022 << 0600 << true;
    QTest::newRow("hidden stages, 0644 stays 0644") << "images" << 0644 << 022 << 0644 << true;
}

void tst_GSCompressor::outputKeepsInputPermissions()
{
    QFETCH(QString, input);
    QFETCH(int, inputMode);
    QFETCH(int, mask);
    QFETCH(int, expected);
    QFETCH(bool, hidden);

    QTemporaryDir dir;
    const QString inputPath = dir.filePath(QStringLiteral("document.pdf"));
    QVERIFY(makeInput(input, inputPath));
    const QString password = passwordOf(input);
    // chmod is not reduced by the umask, so the input gets exactly inputMode.
    QCOMPARE(::chmod(QFile::encodeName(inputPath).constData(), mode_t(inputMode)), 0);

    // The umask holds only during the run, after the input has its mode.
    const ScopedUmask scopedMask{mode_t(mask)};
    const HiddenStages stages(hidden);
    CompressFunction function;
    function.setLevel({HighCompression, 5});
    const Result result = function.compress(inputPath, dir.filePath(QStringLiteral("out")), password);
    QCOMPARE(result.code, 0);
    QCOMPARE(fileMode(result.outputPath), expected);
    // Nothing but the output is left in the folder, hidden stages included.
    QCOMPARE(entriesOf(dir.filePath(QStringLiteral("out"))), QStringList{QStringLiteral("document.pdf")});
}

void tst_GSCompressor::neverLargerThanTheInput_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("grows"); // Ghostscript's own output is not smaller than the input

    QTest::newRow("text whose font Ghostscript embeds keeps the input") << "text" << int(LowCompression) << true;
    QTest::newRow("images that shrink give Ghostscript's output") << "images" << int(HighCompression) << false;
}

void tst_GSCompressor::neverLargerThanTheInput()
{
    QFETCH(QString, input);
    QFETCH(int, mode);
    QFETCH(bool, grows);

    QTemporaryDir dir;
    const QString inputPath = dir.filePath(QStringLiteral("document.pdf"));
    if (input == QLatin1String("text"))
        QVERIFY(PdfFixtures::makeUnembeddedFontPdf(inputPath, 2));
    else
        QVERIFY(QFile::copy(m_imagePdf, inputPath));
    const QByteArray original = contentOf(inputPath);

    MessageCapture capture;
    CompressFunction function;
    function.setLevel({CompressionMode(mode), 5});
    // The engine keeps Ghostscript's raw output in the "stage" folder, so it can be compared with
    // what was finally written.
    function.setGhostscriptStageFolder(dir.filePath(QStringLiteral("stage")));
    const Result result = function.compress(inputPath, dir.filePath(QStringLiteral("out")), QString());
    QCOMPARE(result.code, 0);
    QCOMPARE(result.outputPath, dir.filePath(QStringLiteral("out/document.pdf")));

    // Ghostscript's own output, as it was before the engine's later steps.
    const QByteArray stage = contentOf(dir.filePath(QStringLiteral("stage/document.pdf")));
    QVERIFY(stage.startsWith("%PDF-"));
    QVERIFY(stage != original);
    // Ghostscript's output is at least as large as the input exactly in the "grows" row, and there
    // the input's bytes are written in its place.
    QCOMPARE(stage.size() >= original.size(), grows);
    const QByteArray written = contentOf(result.outputPath);
    QCOMPARE(function.getCompressedSize(), qint64(written.size()));
    QCOMPARE(written == original, grows);
    // In every row the written file is no larger than the input.
    QVERIFY(written.size() <= original.size());
    // The "grows" row, and only that one, logs one "Output not smaller than the input" line from
    // GSCompressor's compress.
    QCOMPARE(capture.matching(QStringLiteral("../../../src/GSCompressor.cpp compress")).filter(
                 QStringLiteral("Output not smaller than the input")).size(), grows ? 1 : 0);
    // The stage folder lies outside out, which holds the output alone.
    QCOMPARE(entriesOf(dir.filePath(QStringLiteral("out"))), QStringList{QStringLiteral("document.pdf")});
}

void tst_GSCompressor::protectedInputStaysProtected_data()
{
    QTest::addColumn<bool>("encrypted");
    QTest::addColumn<int>("encryption");
    QTest::addColumn<QByteArray>("user"); // the open password; empty: only an owner password

    QTest::newRow("R3 (RC4) with an open password") << true << int(Encryption::R3Rc4) << QByteArray("open sesame");
    QTest::newRow("R4 (AES-128) with a non-ASCII open password")
        << true << int(Encryption::R4Aes128) << QStringLiteral("clé").toUtf8();
    QTest::newRow("R6 (AES-256) with an open password") << true << int(Encryption::R6Aes256) << QByteArray("user");
    // With only an owner password the open password is empty, and the file opens without one.
    QTest::newRow("R6 with only an owner password") << true << int(Encryption::R6Aes256) << QByteArray();
    QTest::newRow("unencrypted input") << false << 0 << QByteArray();
}

void tst_GSCompressor::protectedInputStaysProtected()
{
    QFETCH(bool, encrypted);
    QFETCH(int, encryption);
    QFETCH(QByteArray, user);
    const QByteArray owner("owner secret");

    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("protected.pdf"));
    // Restricted copies carry both the open password, possibly empty, and "owner secret".
    if (encrypted)
        QVERIFY(PdfFixtures::encryptCopyRestricted(m_imagePdf, input, user, owner, Encryption(encryption)));
    else
        QVERIFY(QFile::copy(m_imagePdf, input));

    CompressFunction function;
    function.setLevel({HighCompression, 5});
    // The open password goes to the run as UTF-8 text, empty for the owner-only and unencrypted
    // rows.
    const Result result = function.compress(input, dir.filePath(QStringLiteral("out")), QString::fromUtf8(user));
    QCOMPARE(result.code, 0);
    // Ghostscript's work, not a copy of the input: the encryption was carried over.
    QVERIFY(QFileInfo(result.outputPath).size() < QFileInfo(input).size() / 2);

    const PdfFixtures::EncryptionFacts before = PdfFixtures::encryptionFacts(input, user);
    const PdfFixtures::EncryptionFacts after = PdfFixtures::encryptionFacts(result.outputPath, user);
    QVERIFY(after.opens);
    QCOMPARE(after.pages, 2);
    QCOMPARE(after.encrypted, encrypted);
    // Read with the same password, the output must carry the same encryption parameters and
    // user-password result as the input.
    QCOMPARE(PdfFixtures::encryptionParameters(after), PdfFixtures::encryptionParameters(before));
    QCOMPARE(after.userPasswordMatched, before.userPasswordMatched);
    if (!encrypted)
        return;

    // A wrong password must not open the output unless the open password is empty; with an empty
    // one, no password at all opens it.
    QVERIFY(!PdfFixtures::encryptionFacts(result.outputPath, "wrong").opens || user.isEmpty());
    QCOMPARE(PdfFixtures::encryptionFacts(result.outputPath).opens, user.isEmpty());
    // The owner password must still open the output and be recognised as the owner's.
    const PdfFixtures::EncryptionFacts asOwner = PdfFixtures::encryptionFacts(result.outputPath, owner);
    QVERIFY(asOwner.opens);
    QVERIFY(asOwner.ownerPasswordMatched);
}

void tst_GSCompressor::unreadableInputFailsWithoutOutput_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("ourCode"); // reported as success by Ghostscript, caught by us

    QTest::newRow("locked input without its password") << "R6" << "" << true;
    QTest::newRow("locked input with a wrong password") << "R6" << "wrong" << true;
    // An R5 input stays unreadable even with its right password.
    QTest::newRow("R5 input with its password") << "R5" << "user" << true;
    QTest::newRow("damaged input") << "damaged" << "" << true;
    // A missing input fails with some other non-zero code.
    QTest::newRow("missing input") << "missing" << "" << false;
}

void tst_GSCompressor::unreadableInputFailsWithoutOutput()
{
    QFETCH(QString, kind);
    QFETCH(QString, password);
    QFETCH(bool, ourCode);

    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("input.pdf"));
    // The "missing" kind creates no file at input.
    if (kind == QLatin1String("R6"))
        QVERIFY(PdfFixtures::encryptCopy(m_textPdf, input, QStringLiteral("user"), Encryption::R6Aes256));
    else if (kind == QLatin1String("R5"))
        QVERIFY(PdfFixtures::encryptCopy(m_textPdf, input, QStringLiteral("user"), Encryption::R5Aes256));
    else if (kind == QLatin1String("damaged"))
        QVERIFY(PdfFixtures::damagedCopy(m_textPdf, input));

    // A successful run first, so that the failing one can show it keeps the previous size.
    const QString outDir = dir.filePath(QStringLiteral("out"));
    CompressFunction function;
    function.setLevel({MediumCompression, 5});
    // This run leaves report.pdf in out, the one entry the failing run must not add to.
    const Result good = function.compress(m_textPdf, outDir, QString());
    QCOMPARE(good.code, 0);
    const qint64 previousSize = function.getCompressedSize();
    QVERIFY(previousSize > 0);

    const Result result = function.compress(input, outDir, password);
    QVERIFY(result.code != 0);
    QCOMPARE(result.code == InputUnreadable, ourCode);
    // The result still names the path the run would have written, input.pdf in out, though nothing
    // exists there.
    QCOMPARE(result.outputPath, outDir + QStringLiteral("/input.pdf"));
    QVERIFY(!QFileInfo::exists(result.outputPath));
    // QDir::Hidden lets a hidden unfinished file show up here.
    QCOMPARE(QDir(outDir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("report.pdf")});
    // A failed run leaves the size of the previous success in place.
    QCOMPARE(function.getCompressedSize(), previousSize);
}

// The first run finds report.pdf taken by the input itself and writes report_1.pdf; the second
// finds that taken too and writes report_2.pdf. The input's bytes must be unchanged.
void tst_GSCompressor::repeatedRunsNeverReplaceAFile()
{
    QTemporaryDir out;
    // The input's own folder as output: the input must never be written over.
    const QString input = out.filePath(QStringLiteral("report.pdf"));
    QVERIFY(QFile::copy(m_textPdf, input));
    const QByteArray original = [&] { QFile f(input); f.open(QIODevice::ReadOnly); return f.readAll(); }();

    CompressFunction function;
    function.setLevel({LowCompression, 5});
    const Result first = function.compress(input, out.path(), QString());
    const Result second = function.compress(input, out.path(), QString());
    QCOMPARE(first.code, 0);
    QCOMPARE(second.code, 0);
    QCOMPARE(first.outputPath, out.filePath(QStringLiteral("report_1.pdf")));
    QCOMPARE(second.outputPath, out.filePath(QStringLiteral("report_2.pdf")));
    QFile f(input);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), original);
}

void tst_GSCompressor::nameIsChosenBeforeGhostscriptRuns_data()
{
    // existing: entries of the output folder before the run. meanwhile, just before the output
    // is named: "" nothing, "take" an entry of the chosen name appears, "free" the first existing
    // entry goes. chosen: the name the run holds once Ghostscript is done; final: the name the
    // output gets. An empty chosen name: no name fits, and the run fails before Ghostscript.
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("final");
    QTest::addColumn<bool>("hidden");

    const QString longest = QString(251, QLatin1Char('a')) + QStringLiteral(".pdf"); // 255 bytes
    // Two a's give way to "_1", keeping 255 bytes: 249 + 6.
    const QString longestNumbered = QString(249, QLatin1Char('a')) + QStringLiteral("_1.pdf");
    // The suffix after "a." is 253 characters, so "a_1." plus that suffix needs 257 bytes, and the
    // one-letter stem leaves nothing to cut. No numbered name fits, and the run fails with
    // OutputNotWritten before Ghostscript.
    const QString suffixTooLong = QStringLiteral("a.") + QString(253, QLatin1Char('x'));
    for (const bool hidden : {false, true}) {
        const char* const stages = hidden ? ", hidden stages" : "";
        QTest::addRow("taken name: its number is chosen before Ghostscript runs%s", stages)
            << "report.pdf" << QStringList{"report.pdf"} << "" << "report_1.pdf" << "report_1.pdf" << hidden;
        QTest::addRow("chosen name taken meanwhile gives the next free one%s", stages)
            << "report.pdf" << QStringList{"report.pdf"} << "take" << "report_1.pdf" << "report_2.pdf" << hidden;
        QTest::addRow("an earlier name freed meanwhile leaves the chosen one%s", stages)
            << "report.pdf" << QStringList{"report.pdf"} << "free" << "report_1.pdf" << "report_1.pdf" << hidden;
        QTest::addRow("taken 255-byte name is cut for its number before Ghostscript runs%s", stages)
            << longest << QStringList{longest} << "" << longestNumbered << longestNumbered << hidden;
        QTest::addRow("free 255-byte name is kept whole%s", stages)
            << longest << QStringList{} << "" << longest << longest << hidden;
        QTest::addRow("no name fits: the run fails before Ghostscript%s", stages)
            << suffixTooLong << QStringList{suffixTooLong} << "" << "" << "" << hidden;
    }
}

void tst_GSCompressor::nameIsChosenBeforeGhostscriptRuns()
{
    QFETCH(QString, input);
    QFETCH(QStringList, existing);
    QFETCH(QString, meanwhile);
    QFETCH(QString, chosen);
    QFETCH(QString, final);
    QFETCH(bool, hidden);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("in")));
    const QString inputPath = dir.filePath(QStringLiteral("in/") + input);
    QVERIFY(QFile::copy(m_textPdf, inputPath));
    const QString out = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    // Each existing entry is a small file holding "existing".
    for (const QString& entry : existing) {
        QFile file(out + QLatin1Char('/') + entry);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("existing");
    }

    const HiddenStages stages(hidden);
    CompressFunction function;
    function.setLevel({LowCompression, 5});
    QByteArrayList reached;
    QString nameAfterGhostscript;
    // Starts true for rows with nothing to do meanwhile, so the later check passes for them.
    bool changed = meanwhile.isEmpty();
    // The hook records every stage and acts once, at "publish", when the row asks for a change.
    const StageHook hook([&](const QByteArray& stage) {
        reached << stage;
        // The name held once Ghostscript is done is the one chosen before it ran.
        if (stage == "ghostscript")
            nameAfterGhostscript = function.getCompressedName();
        if (stage != "publish" || meanwhile.isEmpty())
            return;
        if (meanwhile == QLatin1String("take")) {
            QFile taker(out + QLatin1Char('/') + function.getCompressedName());
            // NewOnly fails when the name already exists, so changed is true only if the hook
            // itself made the entry.
            changed = taker.open(QIODevice::NewOnly) && taker.write("taken meanwhile") > 0;
        } else {
            // "free" removes the first existing entry, report.pdf here, so the run could take a
            // lower name but must keep report_1.pdf.
            changed = QFile::remove(out + QLatin1Char('/') + existing.first());
        }
    });
    const Result result = function.compress(inputPath, out, QString());

    // With no fitting name no stage is reached, and the folder holds exactly what it held before.
    if (chosen.isEmpty()) {
        QCOMPARE(result.code, int(OutputNotWritten));
        QCOMPARE(reached, QByteArrayList()); // Ghostscript never ran
        QCOMPARE(entriesOf(out), existing);
        return;
    }
    QCOMPARE(result.code, 0);
    QVERIFY(changed);
    QCOMPARE(nameAfterGhostscript, chosen);
    QCOMPARE(function.getCompressedName(), final);
    QCOMPARE(result.outputPath, out + QLatin1Char('/') + final);
    QCOMPARE(PdfFixtures::pageCount(result.outputPath), 3);
    // The entry taken meanwhile keeps its text: the run wrote beside it under the next free name.
    if (meanwhile == QLatin1String("take"))
        QCOMPARE(contentOf(out + QLatin1Char('/') + chosen), QByteArray("taken meanwhile"));
    // The expected entries are the existing ones, plus the one taken meanwhile or minus the one
    // freed, plus the output; both sides are sorted so listing order does not matter.
    QStringList expected = existing;
    if (meanwhile == QLatin1String("take"))
        expected << chosen;
    else if (meanwhile == QLatin1String("free"))
        expected.removeFirst();
    expected << final;
    QStringList present = entriesOf(out);
    present.sort();
    expected.sort();
    QCOMPARE(present, expected); // and no unfinished file left behind
}

void tst_GSCompressor::outputLandsInTheFolderTheRunBeganWith_data()
{
    // input: as makeInput() makes it. stage: where the folder is changed, just after Ghostscript
    // ("ghostscript": the re-encrypted stage or the input's copy is made afterwards) or just before
    // the output is named ("publish"). change: "renamed" away, "replaced by a link" (renamed away,
    // and a link to another folder in its place), "removed", or "removed and made again".
    QTest::addColumn<QString>("input");
    QTest::addColumn<QByteArray>("stage");
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("hidden");

    for (const bool hidden : {false, true}) {
        const char* const stages = hidden ? ", hidden stages" : "";
        QTest::addRow("folder renamed away just before the output is named%s", stages)
            << "images" << QByteArray("publish") << "renamed" << 0 << hidden;
        QTest::addRow("folder replaced by a link just before the output is named%s", stages)
            << "images" << QByteArray("publish") << "replaced by a link" << 0 << hidden;
        QTest::addRow("folder renamed away before the re-encrypted stage%s", stages)
            << "encrypted" << QByteArray("ghostscript") << "renamed" << 0 << hidden;
        QTest::addRow("folder replaced by a link before the input's copy%s", stages)
            << "grows" << QByteArray("ghostscript") << "replaced by a link" << 0 << hidden;
        // Removing the folder fails the run whether or not one is made again at the same path.
        QTest::addRow("folder removed just before the output is named%s", stages)
            << "images" << QByteArray("publish") << "removed" << int(OutputFolderInvalid) << hidden;
        QTest::addRow("folder removed and made again before the re-encrypted stage%s", stages)
            << "encrypted" << QByteArray("ghostscript") << "removed and made again" << int(OutputFolderInvalid)
            << hidden;
    }
}

void tst_GSCompressor::outputLandsInTheFolderTheRunBeganWith()
{
    QFETCH(QString, input);
    QFETCH(QByteArray, stage);
    QFETCH(QString, change);
    QFETCH(int, expected);
    QFETCH(bool, hidden);

    QTemporaryDir dir;
    const QString inputPath = dir.filePath(QStringLiteral("document.pdf"));
    QVERIFY(makeInput(input, inputPath));
    const QString out = dir.filePath(QStringLiteral("out"));
    const QString moved = dir.filePath(QStringLiteral("moved"));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(out));
    QVERIFY(QDir().mkpath(elsewhere));

    const HiddenStages stages(hidden);
    bool changed = false;
    QByteArrayList reachedStages;
    // The hook records every stage reached and changes the folder once, at the row's stage. For
    // changes at "ghostscript", the end checks that the later stage ran after it: "copy" for the
    // growing input, "encryption" for the encrypted one.
    const StageHook hook([&](const QByteArray& reached) {
        reachedStages << reached;
        if (reached != stage)
            return;
        if (change == QLatin1String("renamed")) {
            changed = QDir().rename(out, moved);
        } else if (change == QLatin1String("replaced by a link")) {
            // The old path now leads to elsewhere, which the run must not follow.
            changed = QDir().rename(out, moved) && QFile::link(elsewhere, out);
        } else {
            changed = QDir(out).removeRecursively();
            if (change == QLatin1String("removed and made again"))
                changed = changed && QDir().mkdir(out);
        }
    });
    CompressFunction function;
    function.setLevel({HighCompression, 5});
    const Result result = function.compress(inputPath, out, passwordOf(input));
    QVERIFY(changed);
    QCOMPARE(result.code, expected);

    // Nothing reached the other folder, and the folder was not made again at its old path.
    QCOMPARE(entriesOf(elsewhere), QStringList());
    // With a link in place, out lists elsewhere's entries, so the two checks together show nothing
    // went through the link.
    QCOMPARE(entriesOf(out), QStringList());
    // A folder renamed away or removed must not be made again by the run.
    if (change == QLatin1String("renamed") || change == QLatin1String("removed"))
        QVERIFY(!QFileInfo::exists(out));
    if (expected != 0) {
        // Only the removal rows fail, and they never rename, so moved must not exist.
        QVERIFY(!QFileInfo::exists(moved)); // nothing left anywhere
        return;
    }
    // The output, alone, where the run began; made after the change where the row says so.
    if (stage == "ghostscript")
        QVERIFY(reachedStages.contains(input == QLatin1String("grows") ? "copy" : "encryption"));
    // The output ends up in the folder the run began with, now at moved, and nowhere else.
    QCOMPARE(entriesOf(moved), QStringList{QStringLiteral("document.pdf")});
    const QString output = moved + QStringLiteral("/document.pdf");
    // passwordOf gives "user" for the encrypted input and empty otherwise, so each output must
    // open with it and hold both pages.
    QCOMPARE(PdfFixtures::encryptionFacts(output, passwordOf(input).toUtf8()).pages, 2);
    QCOMPARE(function.getCompressedSize(), QFileInfo(output).size());
}

void tst_GSCompressor::unusualNamesAreWrittenAsGiven_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file");
    // "%1d" and "%d" look like format specifiers, yet the names must be written exactly as given.
    QTest::newRow("percent sign and digit") << QStringLiteral("out%1d") << QStringLiteral("50%d off.pdf");
    QTest::newRow("Japanese") << QStringLiteral("出力") << QStringLiteral("報告書.pdf");
    QTest::newRow("accents") << QStringLiteral("Résumés été") << QStringLiteral("Café crème.PDF");
}

// The output folder does not exist beforehand; the run creates it and writes the output under the
// input's name unchanged, an uppercase .PDF included.
void tst_GSCompressor::unusualNamesAreWrittenAsGiven()
{
    QFETCH(QString, folder);
    QFETCH(QString, file);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("in")));
    const QString input = dir.filePath(QStringLiteral("in/") + file);
    QVERIFY(QFile::copy(m_textPdf, input));

    CompressFunction function;
    function.setLevel({CustomCompression, 4});
    const Result result = function.compress(input, dir.filePath(folder), QString());
    QCOMPARE(result.code, 0);
    QCOMPARE(result.outputPath, dir.filePath(folder) + QLatin1Char('/') + file);
    QCOMPARE(PdfFixtures::pageCount(result.outputPath), 3);
    QCOMPARE(QDir(dir.filePath(folder)).entryList(QDir::Files), QStringList{file});
}

// Eight runs at once, each with its own CompressFunction, mode i % 4 (0 to 3, twice over) and
// level i + 1 (1 to 8), write m_textPdf's output into one folder. Each must succeed with three
// pages under its own name, so the folder ends with exactly eight entries.
void tst_GSCompressor::simultaneousRunsIntoOneFolder()
{
    QTemporaryDir out;
    constexpr int runs = 8;
    std::vector<Result> results(runs);
    std::vector<std::thread> threads;
    for (int i = 0; i < runs; ++i) {
        threads.emplace_back([&, i] {
            CompressFunction function;
            function.setLevel({CompressionMode(i % 4), quint16(i + 1)});
            results[size_t(i)] = function.compress(m_textPdf, out.path(), QString());
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    QSet<QString> paths;
    for (const Result& result : results) {
        QCOMPARE(result.code, 0);
        QCOMPARE(PdfFixtures::pageCount(result.outputPath), 3);
        paths.insert(result.outputPath);
    }
    // Eight distinct paths: no run took a name another had chosen.
    QCOMPARE(paths.size(), runs);
    QCOMPARE(entriesOf(out.path()).size(), runs); // and no unfinished file left behind
}

// The child of killedRunLeavesNothing: one run at the slowest level, killed from outside or, at
// the stage its caller names, by itself.
static const char* s_killAtStage = nullptr;

// SIGKILL cannot be caught, so the process dies at once at the named stage with none of its own
// cleanup run, as in a crash.
static void killAtStage(const char* stage)
{
    if (s_killAtStage && std::strcmp(stage, s_killAtStage) == 0)
        ::raise(SIGKILL);
}

// argv[2] is the input, argv[3] the output folder, argv[4] the stage to die at or "-", argv[5]
// "hidden" or not, and argv[6] the password; main has checked there are seven.
static int compressInChild(char* argv[])
{
    if (std::strcmp(argv[4], "-") != 0) {
        s_killAtStage = argv[4];
        GSCompressor::setStageObserver(&killAtStage);
    }
    // "hidden" forbids unnamed files, so the stages get hidden names.
    PartialOutput::setUnnamedFilesAllowed(std::strcmp(argv[5], "hidden") != 0);
    CompressFunction function;
    function.setLevel({LowCompression, 5});
    const QString password = QString::fromUtf8(argv[6]);
    // The exit code is 0 for success and 1 for any failure; a killed run never gets here.
    return function.compress(QFile::decodeName(argv[2]), QFile::decodeName(argv[3]), password).code == 0 ? 0 : 1;
}

// A run given exactly six arguments after the program name, kChildOption first, goes to
// compressInChild and exits before any Qt application object or test exists; any other command
// line runs the tests.
int main(int argc, char* argv[])
{
    if (argc == 7 && std::strcmp(argv[1], kChildOption) == 0)
        return compressInChild(argv);
    QGuiApplication app(argc, argv);
    tst_GSCompressor test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_GSCompressor.moc"
