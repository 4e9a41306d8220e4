#pragma once

#include <QMainWindow>
#include <QStringList>

class FileItemList;
class QAction;
namespace Ui {
class MainWindow;
}

// The program's one window: the file list with its rows, the output folder and the Compress
// button, which runs one task per file on the global thread pool.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    static MainWindow* m_instance;
    // The window, created on first use when main has not created it yet.
    static MainWindow* instance();

    // The global pool's maximum for an ideal thread count: half of it, at least one.
    static int threadPoolMaximum(int idealThreadCount);

    void btn_add_file_clicked();
    void add_pdf_files(const QStringList& paths);
    void btn_delete_clicked();
    void btn_clear_clicked();
    void floder_edit_clicked();
    void btn_open_folder_clicked();
    void btn_compress_clicked();
    void task_thread_finished();
    void btnStartEnable();
    // The File menu, by the triggered action's data.
    void fileMenuTriggered(QAction* action);

    bool isRunning() const { return m_runState == 0; }
    FileItemList* fileItemList() const { return m_fileItemList; }

signals:
    void editClicked();
    void listEmpty();
    void stopTask();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void initUi();
    void connectGather();
    void initMacOSMenu();
    void setRunControlsEnabled(bool enabled);
    // Gives the memory of many removed rows back to the system.
    void releaseFreedMemory(int removedRows);

    static constexpr int kRowsWorthATrim = 50;

    int m_threadCount = 0;
    int m_runningTaskCount = 0;
    FileItemList* m_fileItemList;
    Ui::MainWindow* ui;
    int m_runState = 1; // 1 idle, 0 a run is in progress
};
