#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// One measured round in the worker process: the real main window, shown offscreen with the
// program's appearance, gets the paths through MainWindow::add_pdf_files, then is cleared.
namespace WindowRound {

struct Figures
{
    int rows = 0;                // rows in the list after the add
    double addMs = 0;            // the add_pdf_files call
    double addCpuMs = 0;         // processor time of the GUI thread during that call
    double stallMs = 0;          // longest time the event loop gave no answer after the call
    double settledMs = 0;        // from the end of the call until the loop answered steadily
    qint64 rssBeforeKib = 0;     // resident memory with the window shown and idle, before the add
    qint64 rssAddedKib = 0;      // after the add, idle
    qint64 rssClearedKib = 0;    // after Clear, idle
    int widgetsAdded = 0;        // widgets in the window after the add, less those before
    double clearMs = 0;          // the btn_clear_clicked call
    int rowsLeft = 0;            // row widgets that still exist after Clear, idle
    int dialogsLeft = 0;         // setting dialogs that still exist after Clear, idle
    double cpuMs = 0;            // processor time of the whole worker process

    QString toText() const;
    static Figures fromText(const QString& text, bool* ok);
};

// Runs the round; needs a QApplication. The appearance is installed as the program's main does.
Figures run(const QStringList& paths);

} // namespace WindowRound
