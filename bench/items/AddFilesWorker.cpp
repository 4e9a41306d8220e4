#include "AddFilesWorker.h"

#include "FileItemList.h"
#include "ItemsCorpus.h"
#include "Logger.h"
#include "Measure.h"
#include "PDFFileItem.h"
#include "ProductConstants.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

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
    void line(const char* kind, const QString& path, qint64 ns, int pages)
    {
        const Measure::Memory memory = Measure::memory();
        m_stream << kind << '\t' << path << '\t' << ns << '\t' << memory.rssKib << '\t' << memory.peakKib << '\t'
                 << pages << '\t' << memory.heapInUseKib << '\n';
    }

private:
    QFile m_file;
    QTextStream m_stream;
    bool m_ok = false;
};

int qpdfPages(const QString& path, const char* password)
{
    try {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(path).constData(), password);
        return int(QPDFPageDocumentHelper(pdf).getAllPages().size());
    } catch (const std::exception&) {
        return -1;
    }
}

} // namespace

int run(Mode mode, const QStringList& paths, const QString& lockedPath, const QString& resultPath)
{
    ResultFile result(resultPath);
    if (!result.ok())
        return 1;
    QElapsedTimer timer;
    if (mode == Mode::Qpdf) {
        result.line("start", QString(), 0, 0);
        for (const QString& path : paths) {
            timer.start();
            const int pages = qpdfPages(path, path == lockedPath ? ItemsCorpus::kPassword : nullptr);
            const qint64 ns = timer.nsecsElapsed();
            result.line("add", path, ns, pages);
        }
        return 0;
    }

    Logger::initLog(g_logDirPath, 100, true); // as the program has it: every item logs its file
    FileItemList list;
    result.line("start", QString(), 0, 0);
    int lockedIndex = -1;
    for (const QString& path : paths) {
        timer.start();
        list.addFiles({path});
        const qint64 ns = timer.nsecsElapsed();
        const int count = list.fileCount();
        if (path == lockedPath)
            lockedIndex = count - 1;
        result.line("add", path, ns, count > 0 ? list.getFileItem(count - 1)->pageCount() : -1);
    }
    if (lockedIndex >= 0) {
        auto* item = static_cast<PDFFileItem*>(list.getFileItem(lockedIndex));
        timer.start();
        const bool unlocked = item->PDFDecrypt(QString::fromLatin1(ItemsCorpus::kPassword)) && !item->isEncrypted();
        const qint64 ns = timer.nsecsElapsed();
        result.line("unlock", lockedPath, ns, unlocked ? item->pageCount() : -1);
    }
    return list.fileCount() == paths.size() ? 0 : 1;
}

} // namespace AddFilesWorker
