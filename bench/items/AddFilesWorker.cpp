#include "AddFilesWorker.h"

#include "CachedFileInput.h"
#include "FileItemList.h"
#include "ItemsCorpus.h"
#include "Logger.h"
#include "Measure.h"
#include "PDFFileItem.h"
#include "PageCount.h"
#include "ProductConstants.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <malloc.h>

namespace AddFilesWorker {

namespace {

class ResultFile
{
public:
    explicit ResultFile(const QString& path)
        : m_file(path)
    {
        m_ok = m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
        m_stream.setDevice(&m_file);
    }
    bool ok() const { return m_ok; }
    // Before a step: the peak from here on is the step's.
    void begin()
    {
        Measure::resetPeak();
        m_rssBeforeKib = Measure::memory().rssKib;
    }
    void line(const char* kind, const QString& path, qint64 ns, int pages)
    {
        const Measure::Memory memory = Measure::memory();
        m_stream << kind << '\t' << path << '\t' << ns << '\t' << memory.rssKib << '\t' << memory.peakKib << '\t'
                 << pages << '\t' << memory.heapInUseKib << '\t' << m_rssBeforeKib << '\n';
    }

private:
    QFile m_file;
    QTextStream m_stream;
    bool m_ok = false;
    long m_rssBeforeKib = 0;
};

// The walked page count, or with count false the bare open (0 pages).
int qpdfPages(const QString& path, const char* password, bool count)
{
    try {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(path).constData(), password);
        return count ? int(QPDFPageDocumentHelper(pdf).getAllPages().size()) : 0;
    } catch (const std::exception&) {
        return -1;
    }
}

// Opens path as the engine does and writes the line of the page walk alone: its time, and its
// peak above the resident set once the file is open.
void walkLine(ResultFile& result, const QString& path, const char* password, bool qpdfWalk)
{
    QElapsedTimer timer;
    int pages = -1;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        CachedFileInput::process(pdf, path, password);
        result.begin();
        timer.start();
        pages = qpdfWalk ? int(QPDFPageDocumentHelper(pdf).getAllPages().size()) : PageCount::walk(pdf).pages;
    } catch (const std::exception&) {
        // qpdf refuses a tree by throwing: timed all the same
    }
    result.line("add", path, timer.isValid() ? timer.nsecsElapsed() : 0, pages);
}

} // namespace

int run(Mode mode, const QStringList& paths, const QString& lockedPath, const QString& resultPath)
{
    ResultFile result(resultPath);
    if (!result.ok())
        return 1;
    QElapsedTimer timer;
    if (mode == Mode::QpdfWalk || mode == Mode::Walk) {
        for (const QString& path : paths) {
            walkLine(result, path, path == lockedPath ? ItemsCorpus::kPassword : nullptr, mode == Mode::QpdfWalk);
            malloc_trim(0);
        }
        return 0;
    }
    if (mode != Mode::Items) {
        result.begin();
        result.line("start", QString(), 0, 0);
        for (const QString& path : paths) {
            result.begin();
            timer.start();
            const int pages = qpdfPages(path, path == lockedPath ? ItemsCorpus::kPassword : nullptr, mode == Mode::Qpdf);
            const qint64 ns = timer.nsecsElapsed();
            result.line("add", path, ns, pages);
            // What qpdf freed goes back, so that the next file's peak starts from where this began.
            malloc_trim(0);
        }
        return 0;
    }

    Logger::initLog(g_logDirPath, 100, true); // as the program has it: every item logs its file
    FileItemList list;
    result.begin();
    result.line("start", QString(), 0, 0);
    int lockedIndex = -1;
    for (const QString& path : paths) {
        const int before = list.fileCount();
        result.begin();
        timer.start();
        list.addFiles({path});
        const qint64 ns = timer.nsecsElapsed();
        const int count = list.fileCount();
        if (path == lockedPath)
            lockedIndex = count - 1;
        result.line("add", path, ns, count > before ? list.getFileItem(count - 1)->pageCount() : -1);
    }
    if (lockedIndex >= 0) {
        auto* item = static_cast<PDFFileItem*>(list.getFileItem(lockedIndex));
        result.begin();
        timer.start();
        const bool unlocked = item->PDFDecrypt(QString::fromLatin1(ItemsCorpus::kPassword)) && !item->isEncrypted();
        const qint64 ns = timer.nsecsElapsed();
        result.line("unlock", lockedPath, ns, unlocked ? item->pageCount() : -1);
    }
    return 0;
}

} // namespace AddFilesWorker
