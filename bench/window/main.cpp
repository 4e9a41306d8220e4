// pressvane_window_bench: what adding many files costs in the real main window. See ../README.md.
//
// The parent draws the corpus and starts itself again (--worker) for every measured round, so
// that each round's memory figures belong to one fresh window in a fresh process with a
// temporary home folder of its own.

#include "MachineLoad.h"
#include "WindowCorpus.h"
#include "WindowRound.h"
#include "WindowTable.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>

namespace {

// The parent passes this as the first argument to its own executable, and main checks argv[1] for
// it before building any application object.
const char* const kWorkerOption = "--worker";

QTextStream& err()
{
    // Static, so all messages share one stream; Qt::endl flushes after each one.
    static QTextStream stream(stderr);
    return stream;
}

QStringList corpusPaths(const QString& folder, int count)
{
    QStringList paths;
    // Rebuilds the names WindowCorpus::make gives, so the worker needs only a count and a folder:
    // 3 gives file00001.pdf to file00003.pdf. Smaller sizes therefore reuse the first files of the
    // one corpus.
    for (int i = 1; i <= count; ++i)
        paths << QDir(folder).filePath(QStringLiteral("file%1.pdf").arg(i, 5, 10, QLatin1Char('0')));
    return paths;
}

// Worker: argv is [program, --worker, files, corpus folder].
int runWorker(int argc, char** argv)
{
    // These attributes only take effect when set before the QApplication is constructed.
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    QApplication app(argc, argv);
    // Checked after the application exists, so Qt's own options have already been removed from
    // argc and argv.
    if (argc != 4)
        return 2;
    const int files = QByteArray(argv[2]).toInt();
    const WindowRound::Figures figures = WindowRound::run(corpusPaths(QString::fromLocal8Bit(argv[3]), files));
    // The parent reads this text back with Figures::fromText, while the program's log lines go to
    // stderr.
    QTextStream(stdout) << figures.toText();
    return 0;
}

bool runRound(int files, const QString& corpus, const QString& logPath, WindowRound::Figures& figures,
              double& otherCores)
{
    // A fresh home per round keeps the settings, caches and data of one round from reaching the
    // next. The folder is removed when home goes out of scope.
    QTemporaryDir home;
    if (!home.isValid())
        return false;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Forced for the worker, whatever the parent's own environment holds.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
    QProcess worker;
    worker.setProcessEnvironment(environment);
    worker.setStandardErrorFile(logPath); // the program's log lines
    // Machine processor time is sampled around the worker's whole life, startup included.
    const qint64 busyBefore = MachineLoad::busyNs();
    QElapsedTimer wall;
    wall.start();
    worker.start(QCoreApplication::applicationFilePath(),
                 {QLatin1String(kWorkerOption), QString::number(files), corpus});
    // -1 waits with no time limit. A crash, a nonzero exit such as 2 for bad arguments, or output
    // fromText rejects each fails the round.
    if (!worker.waitForFinished(-1) || worker.exitStatus() != QProcess::NormalExit || worker.exitCode() != 0) {
        err() << "worker for " << files << " files failed, see " << logPath << Qt::endl;
        return false;
    }
    const double wallNs = wall.nsecsElapsed();
    const qint64 busyAfter = MachineLoad::busyNs();
    bool ok = false;
    figures = WindowRound::Figures::fromText(QString::fromUtf8(worker.readAllStandardOutput()), &ok);
    if (!ok)
        return false;
    // Other work is the machine's busy time less the worker's own, divided by wall time. Example:
    // 25 s busy, 12 s for the worker and 10 s of wall time give 1.3 busy processors. Negative
    // results clamp to 0; if either sample is negative, otherCores keeps its caller's value.
    if (busyBefore >= 0 && busyAfter >= 0)
        otherCores = std::max(0.0, (busyAfter - busyBefore - figures.cpuMs * 1e6) / wallNs);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], kWorkerOption) == 0)
        return runWorker(argc, argv);

    // Must be set before QGuiApplication is built; a platform the caller chose is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Adds generated PDFs to the real main window, offscreen."));
    parser.addHelpOption();
    const QCommandLineOption sizesOption(QStringLiteral("sizes"), QStringLiteral("Numbers of files (default 200,1000,3000)."),
                                         QStringLiteral("list"), QStringLiteral("200,1000,3000"));
    const QCommandLineOption repeatOption(QStringLiteral("repeat"), QStringLiteral("Rounds per size (default 3)."),
                                          QStringLiteral("n"), QStringLiteral("3"));
    const QCommandLineOption workOption(QStringLiteral("work"),
                                        QStringLiteral("Keep the corpus and the workers' logs in this folder."),
                                        QStringLiteral("folder"));
    parser.addOptions({sizesOption, repeatOption, workOption});
    parser.process(app);

    QVector<WindowTable::Size> sizes;
    for (const QString& text : parser.value(sizesOption).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        WindowTable::Size size;
        size.files = text.toInt();
        // toInt yields 0 for text that is not a number, so "200,abc" stops here with exit code 2.
        if (size.files < 1) {
            err() << "bad size " << text << Qt::endl;
            return 2;
        }
        sizes << size;
    }
    // A repeat below 1, or one that is not a number, still runs one round per size.
    const int repeat = std::max(1, parser.value(repeatOption).toInt());

    QTemporaryDir temporary;
    // Without --work everything goes into a temporary folder removed when main returns; with it,
    // the corpus and logs stay.
    const QString work = parser.isSet(workOption) ? parser.value(workOption) : temporary.path();
    const QString corpus = QDir(work).filePath(QStringLiteral("corpus"));
    int most = 0;
    for (const WindowTable::Size& size : sizes)
        most = std::max(most, size.files);
    err() << "drawing " << most << " files" << Qt::endl;
    // The corpus is drawn once, at the largest size.
    if (WindowCorpus::make(corpus, most).size() != most) {
        err() << "cannot write the corpus into " << corpus << Qt::endl;
        return 1;
    }

    // Rounds alternate their order, so that slow phases of the machine spread over all sizes.
    QVector<double> others(sizes.size(), 0.0);
    for (int round = 0; round < repeat; ++round) {
        for (int k = 0; k < sizes.size(); ++k) {
            // Even rounds run the sizes forward and odd rounds backward: with 200,1000,3000 and
            // repeat 2 the order is 200, 1000, 3000, 3000, 1000, 200.
            const int index = round % 2 ? sizes.size() - 1 - k : k;
            WindowTable::Size& size = sizes[index];
            const QString log = QDir(work).filePath(QStringLiteral("worker-%1-%2.log").arg(size.files).arg(round + 1));
            err() << "round " << round + 1 << ": " << size.files << " files" << Qt::endl;
            WindowRound::Figures figures;
            double otherCores = 0;
            // Any failed round ends the run with exit code 1 and no table.
            if (!runRound(size.files, corpus, log, figures, otherCores))
                return 1;
            err() << "  add " << figures.addMs << " ms, stall " << figures.stallMs << " ms, rss "
                  << figures.rssBeforeKib << " -> " << figures.rssAddedKib << " -> " << figures.rssClearedKib
                  << " KiB, dialogs left " << figures.dialogsLeft << Qt::endl;
            size.rounds << figures;
            // Adding each round's share gives the mean over the repeats.
            others[index] += otherCores / repeat;
        }
    }
    for (int i = 0; i < sizes.size(); ++i)
        sizes[i].otherCores = others.at(i);

    QTextStream out(stdout);
    out << "Window benchmark, " << QDateTime::currentDateTimeUtc().toString(Qt::ISODate) << ", "
        << QThread::idealThreadCount() << " cores, offscreen; medians of " << repeat << " rounds\n\n";
    WindowTable::print(out, sizes);
    return 0;
}
