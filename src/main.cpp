#include "Appearance.h"
#include "AutoreleasePool.h"
#include "GhostscriptProcess.h"
#include "HeapTrim.h"
#include "MultiLanguage.h"
#include "NativeApplication.h"
#include "QNetWorkProcess.h"
#include "WindowCreator.h"
#include "mainwindow.h"

#include <QApplication>
#include <QDebug>
#include <QThreadPool>

#include <csignal>

int main(int argc, char** argv)
{
    // The log echoes each line on standard error: a program started with it a pipe nobody reads
    // any more (the end of a pipeline that has gone) must not be ended by the next line it writes.
    ::signal(SIGPIPE, SIG_IGN);
    // Before any thread starts: what one compression frees, the next can use on any thread.
    HeapTrim::useOneHeap();
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    QApplication app(argc, argv);

    Appearance::install();

    if (!MainWindow::m_instance)
        MainWindow::m_instance = new MainWindow; // lives until the process ends
    MultiLanguage::instance()->initAppLanguage();
    // Shown first: the window host takes the main window's platform window, which exists only then.
    MainWindow::m_instance->show();

    // Declared after the font, so released before it and the application object.
    AutoreleasePool pool;
    NativeApplication::sharedApplication();
    auto* windowCreator = new WindowCreator; // lives until the process ends, like its window
    windowCreator->createWindow(MainWindow::m_instance);

    qDebug() << "QApplication exec";
    // Silent: only the offer of a newer version can appear.
    QNetWorkProcess::shareInstance(nullptr)->checkUpdate();
    QApplication::exec();
    // Quitting ends the compressions at once: queued ones never start, and running ones end with
    // their Ghostscript helpers, which leave nothing behind. Leaving this scope destroys the
    // application object, which waits for the global thread pool until they have.
    QThreadPool::globalInstance()->clear();
    GhostscriptProcess::endAll();
    return 0;
}
