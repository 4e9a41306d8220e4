/*
 * Runs the single main window. It takes PDFs from the file dialog, from drops or from the File
 * menu into a FileItemList and shows one FileItemWidget row per item. It then compresses the
 * untreated, unlocked items on the global thread pool. m_runState is 1 while idle and 0 during a
 * run; deleting, clearing, dragging in and starting a run check it. The run controls stay disabled
 * until task_thread_finished has counted m_runningTaskCount down to zero. List rows and items
 * share indices, so each removal takes out the row before the item at the same index.
 */
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "AppMenu.h"
#include "AppPreferences.h"
#include "FileDialogs.h"
#include "FileItem.h"
#include "FileItemList.h"
#include "FunctionRunnable.h"
#include "HeapTrim.h"
#include "LocatedLine.h"
#include "MultiLanguage.h"
#include "ProgramInit.h"
#include "SignalTransferStation.h"
#include "fileItemWidget.h"

#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QThread>
#include <QThreadPool>
#include <QUrl>
#include <QVector>

#include <algorithm>

MainWindow* MainWindow::m_instance = nullptr;

namespace {

// Drags take only files whose suffix is exactly "pdf".
bool isDroppablePdf(const QUrl& url)
{
    // Case-sensitive: "a.PDF" is refused. A URL that is not a local file gives an empty path with
    // no suffix, so it is refused too.
    return QFileInfo(url.toLocalFile()).suffix() == QLatin1String("pdf");
}

} // namespace

MainWindow* MainWindow::instance()
{
    if (!m_instance)
        m_instance = new MainWindow; // lives until the process ends
    return m_instance;
}

// Half the ideal thread count, but at least one: 8 gives 4, 4 gives 2, and 3, 2 or 1 give 1.
int MainWindow::threadPoolMaximum(int idealThreadCount)
{
    const int half = idealThreadCount / 2;
    return half >= 2 ? half : 1;
}

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , m_fileItemList(new FileItemList)
    , ui(new Ui::MainWindow)
{
    ui->setupUi(this);
    // ProgramInit is made here unless something made it earlier, and its init runs on every
    // MainWindow construction.
    if (!ProgramInit::sm_instance)
        ProgramInit::sm_instance = new ProgramInit; // lives until the process ends
    ProgramInit::sm_instance->init();
    m_threadCount = QThread::idealThreadCount() / 2;
    // Compression tasks run on this pool, so the cap limits how many files are compressed at once.
    QThreadPool::globalInstance()->setMaxThreadCount(threadPoolMaximum(QThread::idealThreadCount()));
    // 1 is idle: files may be added, deleted and compressed. btn_compress_clicked sets 0 once a
    // run has at least one task.
    m_runState = 1;
    for (QWidget* widget : {static_cast<QWidget*>(ui->page_1), static_cast<QWidget*>(ui->page_5),
                            static_cast<QWidget*>(this), ui->centralwidget})
        widget->setMouseTracking(true);
    initUi();
    connectGather();
    connect(MultiLanguage::instance(), &MultiLanguage::languageChanged, this, [this] { ui->retranslateUi(this); });
    locatedLine(qDebug(), "mainwindow", "MainWindow", __LINE__)
        << "Max thread count: " << QThreadPool::globalInstance()->maxThreadCount();
}

MainWindow::~MainWindow()
{
    delete ui;
    delete m_fileItemList;
}

void MainWindow::initUi()
{
    // Frameless: per WindowCreator, the native window it builds supplies the frame and the title
    // bar.
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
    ui->lineEdit_select_folder->addAction(QIcon(QStringLiteral(":/resource/exportfolder.png")),
                                          QLineEdit::LeadingPosition);
    const QString outputFolder = AppPreferences::getInstance()->getOutputFolder();
    qDebug() << outputFolder;
    ui->lineEdit_select_folder->setText(outputFolder);
    // Through eventFilter, a left click on the folder field becomes editClicked, which opens the
    // folder chooser.
    ui->lineEdit_select_folder->installEventFilter(this);
    ui->lineEdit_select_folder->setAcceptDrops(false);
    // Page 0 is the empty page; add_pdf_files switches to page 1 once the list holds any item.
    ui->stackedWidget->setCurrentIndex(0);
    ui->listWidget->setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAcceptDrops(true);
    setStyleSheet(QStringLiteral("QLable#label{font-size:13px;}QLineEdit#lineEdit_select_folder{font-size:12px;}"));
    initMacOSMenu();
}

void MainWindow::connectGather()
{
    connect(ui->btn_add_file, &QToolButton::clicked, this, &MainWindow::btn_add_file_clicked);
    connect(ui->btn_clear, &QToolButton::clicked, this, &MainWindow::btn_clear_clicked);
    connect(ui->btn_delete, &QToolButton::clicked, this, &MainWindow::btn_delete_clicked);
    connect(ui->btn_compress, &QPushButton::clicked, this, &MainWindow::btn_compress_clicked);
    connect(this, &MainWindow::editClicked, this, &MainWindow::floder_edit_clicked);
    connect(ui->btn_open_folder, &QPushButton::clicked, this, &MainWindow::btn_open_folder_clicked);
    // Direct, so stopTask reaches the station at once, on the emitting thread.
    connect(this, &MainWindow::stopTask, SignalTransferStation::instance(),
            &SignalTransferStation::transmitStopTaskSignal, Qt::DirectConnection);
}

void MainWindow::initMacOSMenu()
{
    auto* menuBar = new QMenuBar(this);
    auto* appMenu = new AppMenu(this);
    QMenu* helpMenu = appMenu->createHelpMenu();
    QMenu* applicationMenu = appMenu->createDefaultMenu();
    QMenu* fileMenu = appMenu->createFileMenu();
    connect(fileMenu, &QMenu::triggered, fileMenu, [this](QAction* action) { fileMenuTriggered(action); },
            Qt::DirectConnection);
    menuBar->addMenu(applicationMenu);
    menuBar->addMenu(fileMenu);
    menuBar->addMenu(appMenu->getLanguageMenu());
    menuBar->addMenu(helpMenu);
    setMenuBar(menuBar);
}

void MainWindow::fileMenuTriggered(QAction* action)
{
    // The File menu's actions carry their command in data: 0 clears, 1 selects all rows, 2 adds
    // files, 3 quits; any other value does nothing.
    switch (action->data().toInt()) {
    case 0:
        btn_clear_clicked();
        break;
    case 1:
        ui->listWidget->selectAll();
        break;
    case 2:
        btn_add_file_clicked();
        break;
    case 3:
        QCoreApplication::quit();
        break;
    default:
        break;
    }
}

void MainWindow::btn_add_file_clicked()
{
    AppPreferences* preferences = AppPreferences::getInstance();
    const QStringList paths = FileDialogs::getOpenFileNames(this, tr("Select Files"), preferences->getLasteOpenDir(),
                                                            QStringLiteral("*.pdf"));
    if (paths.isEmpty())
        return;
    // The next file dialog opens in the folder of the first file chosen.
    preferences->saveLastOpenDir(QFileInfo(paths.first()).path());
    add_pdf_files(paths);
}

void MainWindow::add_pdf_files(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    qDebug() << "PDFs to add.";
    m_fileItemList->addFiles(paths);
    // Rows exist only for items already shown, so indices first to last-1 are the new items. For
    // example, 3 rows and 5 items after addFiles give rows 3 and 4.
    const int first = ui->listWidget->count();
    const int last = m_fileItemList->fileCount();
    // The list page is shown whenever there are items, even if this call added none.
    if (last > 0)
        ui->stackedWidget->setCurrentIndex(1);
    if (first >= last)
        return;
    {
        const CustomListWidget::Batch batch(ui->listWidget); // one layout of the rows, at its end
        for (int i = first; i < last; ++i) {
            auto* row = new QListWidgetItem;
            row->setSizeHint(QSize(ui->listWidget->minimumWidth(), 72));
            ui->listWidget->addItem(row);
            // Made on the list's viewport, where it is going to live: moved there, it would be
            // styled twice.
            auto* rowWidget = new FileItemWidget(m_fileItemList->getFileItem(i), ui->listWidget->viewport());
            ui->listWidget->setRowWidget(row, rowWidget);
            // Unlocking a file can change what allowedRun answers, so the compress button is
            // checked again.
            connect(rowWidget, &FileItemWidget::decryptionSuccess, this, &MainWindow::btnStartEnable);
        }
    }
    ui->btn_compress->setEnabled(m_fileItemList->allowedRun());
}

void MainWindow::btn_delete_clicked()
{
    // Nothing is removed during a run (state 0).
    if (m_runState == 0)
        return;
    qDebug() << "PDF item delete.";
    // The list row goes first: its widget withdraws its result from the item while the item exists.
    QModelIndexList selected = ui->listWidget->selectionModel()->selectedIndexes();
    int removed = 0;
    // Indices shift after each removal, so the selection is read again and its first row removed,
    // until nothing is selected.
    while (!selected.isEmpty()) {
        const int row = selected.first().row();
        // An invalid index ends the loop instead of removing a wrong row.
        if (row < 0)
            break;
        ui->listWidget->removeFileRow(row);
        m_fileItemList->removeAt(row);
        ++removed;
        selected = ui->listWidget->selectionModel()->selectedIndexes();
    }
    releaseFreedMemory(removed);
    // An emptied list goes back to the empty page and emits listEmpty; otherwise the compress
    // button follows allowedRun again.
    if (m_fileItemList->isEmpty()) {
        emit listEmpty();
        ui->stackedWidget->setCurrentIndex(0);
    } else {
        ui->btn_compress->setEnabled(m_fileItemList->allowedRun());
    }
}

void MainWindow::btn_clear_clicked()
{
    if (m_runState == 0)
        return;
    qDebug() << "PDF list clear.";
    // The row count is taken before clearing; it decides whether the heap is trimmed.
    const int removed = ui->listWidget->count();
    ui->listWidget->clearFileRows(); // before the items: the rows withdraw their results first
    m_fileItemList->clear();
    ui->stackedWidget->setCurrentIndex(0);
    releaseFreedMemory(removed);
}

// Trims only when at least kRowsWorthATrim rows were removed; smaller removals leave the heap as
// it is.
void MainWindow::releaseFreedMemory(int removedRows)
{
    // Rows and items are many small blocks; the allocator keeps what they leave for itself.
    if (removedRows >= kRowsWorthATrim)
        HeapTrim::releaseFreeMemory();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->lineEdit_select_folder && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        emit editClicked();
    // The event is always passed on, so the field still receives the press.
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    // Delete and Backspace both remove the selected rows; other keys are not handed on to
    // QMainWindow.
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
        btn_delete_clicked();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* mime = event->mimeData();
    const QList<QUrl> urls = mime->urls();
    // Accepted only while idle and only if at least one URL is a droppable PDF. A mix of PDFs and
    // other files is accepted, and dropEvent keeps just the PDFs.
    if (m_runState == 1 && mime->hasUrls() && std::any_of(urls.cbegin(), urls.cend(), isDroppablePdf))
        event->setAccepted(true);
    else
        event->ignore();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QMimeData* mime = event->mimeData();
    if (!mime->hasUrls())
        return;
    QStringList paths;
    for (const QUrl& url : mime->urls()) {
        if (isDroppablePdf(url))
            paths << url.toLocalFile();
    }
    // With no PDF among the URLs the list is empty and add_pdf_files returns at once.
    add_pdf_files(paths);
}

void MainWindow::floder_edit_clicked()
{
    // The field is disabled during a run, so a click then does nothing.
    if (!ui->lineEdit_select_folder->isEnabled())
        return;
    const QString folder = FileDialogs::getExistingDirectory(this, tr("Select output folder"));
    // A cancelled chooser keeps the current folder.
    if (folder.isEmpty())
        return;
    ui->lineEdit_select_folder->setText(folder);
    AppPreferences::getInstance()->saveOutputFolder(folder);
    qDebug() << "set output folder " << folder;
}

void MainWindow::btn_open_folder_clicked()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(ui->lineEdit_select_folder->text()));
}

namespace {

// A task not yet started, with the page count that orders the start.
struct PendingTask
{
    FunctionRunnable* task;
    int pages;
};

// A long document that happens to be listed last would run alone at the end of a run while the
// other threads stand idle: the pool gets the documents with the most pages first, and documents
// of equal length in their list order.
void startLongestFirst(QVector<PendingTask> tasks)
{
    // Example: pages 10, 300, 10 in list order start as 300, then the first 10, then the second;
    // stable_sort keeps the tie in list order.
    std::stable_sort(tasks.begin(), tasks.end(),
                     [](const PendingTask& a, const PendingTask& b) { return a.pages > b.pages; });
    for (const PendingTask& pending : qAsConst(tasks))
        QThreadPool::globalInstance()->start(pending.task);
}

} // namespace

void MainWindow::btn_compress_clicked()
{
    if (m_runState == 1) {
        QString outDir = ui->lineEdit_select_folder->text();
        // With no output folder the chooser opens first; cancelling it starts nothing.
        if (outDir.isEmpty()) {
            floder_edit_clicked();
            outDir = ui->lineEdit_select_folder->text();
            if (outDir.isEmpty())
                return;
        }
        qDebug() << "Compress task start";
        m_runningTaskCount = 0;
        QVector<PendingTask> tasks;
        const int rows = ui->listWidget->count();
        for (int i = 0; i < rows; ++i) {
            FileItem* item = ui->listWidget->getItemData(i);
            // Only unlocked, untreated items get a task; a second click therefore does not redo
            // finished files.
            if (item->isEncrypted() || !item->isUntreated()) {
                locatedLine(qDebug(), "mainwindow", "btn_compress_clicked", __LINE__) << "Skip file: " << item->filePath();
                continue;
            }
            // Set only when a task is actually made, so a list with nothing to run stays idle.
            m_runState = 0;
            // The row's setting in force is read at start and handed to the item before its task
            // is made.
            const CompressionOption option =
                static_cast<FileItemWidget*>(ui->listWidget->itemWidget(ui->listWidget->item(i)))->getOption();
            item->setCompressionOption(option);
            ++m_runningTaskCount;
            auto* task = new FunctionRunnable(FunctionCompress, item, outDir); // the pool deletes it
            // Each task's finished signal reaches both the window's countdown and the item.
            connect(task, &FunctionRunnable::finished, this, &MainWindow::task_thread_finished);
            connect(task, &FunctionRunnable::finished, item, &FileItem::fileProcessFinished);
            locatedLine(qDebug(), "mainwindow", "btn_compress_clicked", __LINE__) << "Create task." << item->filePath();
            locatedLine(qDebug(), "mainwindow", "btn_compress_clicked", __LINE__)
                << "current task count: " << m_runningTaskCount;
            tasks.append({task, item->pageCount()});
        }
        startLongestFirst(tasks);
    }
    // Also reached during a run (state 0). If this click made no task and none is running, the
    // controls stay enabled.
    if (m_runningTaskCount < 1)
        return;
    setRunControlsEnabled(false);
}

void MainWindow::task_thread_finished()
{
    // Each finished task counts down, and only the last one ends the run: with 3 tasks the
    // controls come back on the third call.
    --m_runningTaskCount;
    if (m_runningTaskCount != 0)
        return;
    qDebug() << "Task finished.";
    m_runState = 1;
    setRunControlsEnabled(true);
    // The run's memory is free, but the allocator keeps it; handing it back takes a moment, so
    // not on this thread.
    QThreadPool::globalInstance()->start([] { HeapTrim::releaseFreeMemory(); });
}

// The same six controls are disabled for a run and enabled after it.
void MainWindow::setRunControlsEnabled(bool enabled)
{
    for (QWidget* control : {static_cast<QWidget*>(ui->btn_add_file), static_cast<QWidget*>(ui->btn_clear),
                             static_cast<QWidget*>(ui->btn_delete), static_cast<QWidget*>(ui->btn_open_folder),
                             static_cast<QWidget*>(ui->btn_compress),
                             static_cast<QWidget*>(ui->lineEdit_select_folder)})
        control->setEnabled(enabled);
}

void MainWindow::btnStartEnable()
{
    // Called when a row reports that its file was unlocked.
    ui->btn_compress->setEnabled(m_fileItemList->allowedRun());
}
