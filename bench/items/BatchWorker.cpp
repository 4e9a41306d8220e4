/*
 * Drives the main window as a user would: it sets the output folder, adds the files, clicks
 * Compress and polls every 2 ms until the window reports the run over. Signals from each file item
 * record its start and end on one clock, and its result code; a mutex guards these because the
 * start and end handlers run in the pool threads. Process CPU and thread queue time are sampled
 * around the run. Everything is written as one run line followed by file lines in the order the
 * files started.
 */
#include "BatchWorker.h"

#include "CustomListWidget.h"
#include "FileItem.h"
#include "Measure.h"
#include "mainwindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <QTextStream>
#include <QThreadPool>
#include <QTimer>

#include <memory>

namespace BatchWorker {

namespace {

struct FileTimes
{
    QString path;
    int pages = 0;
    qint64 startNs = -1;
    qint64 endNs = -1;
    // Stays 1 unless the item reports a finish.
    int code = 1;
};

} // namespace

int run(const QStringList& paths, const QString& outputDir, const QString& resultPath)
{
    MainWindow* window = MainWindow::instance();
    MainWindow::m_instance = window;
    window->show();
    window->findChild<QLineEdit*>(QStringLiteral("lineEdit_select_folder"))->setText(outputDir);
    window->add_pdf_files(paths);
    auto* list = window->findChild<CustomListWidget*>(QStringLiteral("listWidget"));
    // A file the window refused would leave the list shorter, and list indexes would no longer
    // match the paths.
    if (list->count() != paths.size())
        return 1;

    // Start and end are taken in the pool thread, where the work happens; the order of the
    // starts is the order the pool took the files in.
    QElapsedTimer clock;
    QMutex mutex;
    QVector<FileTimes> times(list->count());
    QVector<int> startOrder;
    // The handlers are tied to context, declared after the mutex and times they capture by
    // reference, so it is destroyed first and its connections end before those go.
    QObject context;
    for (int i = 0; i < list->count(); ++i) {
        FileItem* item = list->getItemData(i);
        times[i].path = item->filePath();
        times[i].pages = item->pageCount();
        QObject::connect(item, &FileItem::processing, &context, [&, i] {
            QMutexLocker lock(&mutex);
            times[i].startNs = clock.nsecsElapsed();
            startOrder << i;
        }, Qt::DirectConnection);
        QObject::connect(item, &FileItem::outputFileSignal, &context, [&, i] {
            QMutexLocker lock(&mutex);
            times[i].endNs = clock.nsecsElapsed();
        }, Qt::DirectConnection);
        // Uses the default connection, so a finish emitted from another thread arrives through
        // this thread's event loop; the processEvents after the loop picks up the last one.
        QObject::connect(item, &FileItem::processFinishedSignal, &context, [&, i](int code) {
            QMutexLocker lock(&mutex);
            times[i].code = code;
        });
    }

    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&loop, window] {
        if (!window->isRunning())
            loop.quit();
    });
    const qint64 cpuBefore = Measure::processCpuNs();
    const qint64 queuedBefore = Measure::threadsQueuedNs();
    clock.start();
    window->findChild<QPushButton*>(QStringLiteral("btn_compress"))->click();
    poll.start(2);
    loop.exec();
    const qint64 wallNs = clock.nsecsElapsed();
    const qint64 cpuNs = Measure::processCpuNs() - cpuBefore;
    // Read before processEvents, which could let pool threads idle out and take their figures with
    // them.
    const qint64 queuedAfter = Measure::threadsQueuedNs(); // before the pool's threads may expire
    // -1 when either sample could not be taken.
    const qint64 queuedNs = queuedBefore >= 0 && queuedAfter >= 0 ? queuedAfter - queuedBefore : -1;
    QCoreApplication::processEvents(); // the last item's own finish follows the window's

    QFile file(resultPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return 1;
    QTextStream out(&file);
    out << "run\t" << wallNs << '\t' << cpuNs << '\t' << QThreadPool::globalInstance()->maxThreadCount() << '\t'
        << queuedNs << '\n';
    QMutexLocker lock(&mutex);
    for (int i : qAsConst(startOrder)) {
        const FileTimes& t = times.at(i);
        out << "file\t" << t.path << '\t' << t.pages << '\t' << t.startNs << '\t' << t.endNs << '\t' << t.code << '\n';
    }
    // Fails when a file never started, though lines are still written for the files that did.
    return startOrder.size() == paths.size() ? 0 : 1;
}

} // namespace BatchWorker
