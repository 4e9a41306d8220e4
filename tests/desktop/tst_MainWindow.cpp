/*
 * Qt Test cases that drive the one shared MainWindow through its list, its buttons, its file menu,
 * drag events, key presses and language switches, and check the rows, page and log messages that
 * result. Fixture PDFs are made in a fresh numbered subfolder of one temporary directory, so the
 * same file name can be reused. init waits for any run to end, then clears the list and resets the
 * shared state, so each test starts with no rows. PoolBlocker fills the global thread pool so that
 * a started run stays in progress while the test checks disabled controls and refused removals or
 * drags. checkRowsInStep then confirms that the list widget and the FileItemList still agree row
 * by row.
 */
#include "CompressSettingWidget.h"
#include "CustomListWidget.h"
#include "DesktopTestSupport.h"
#include "FileDialogs.h"
#include "FileItem.h"
#include "FileItemList.h"
#include "MessageCapture.h"
#include "MultiLanguage.h"
#include "MyMarkButton.h"
#include "PdfFixtures.h"
#include "fileItemWidget.h"
#include "mainwindow.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMutex>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QToolButton>

#include <memory>

// Occupies every thread of the global pool until released, so that a run stays in progress.
class PoolBlocker
{
public:
    // Reads maxThreadCount once. It starts that many tasks, and each one waits for a permit from a
    // semaphore that starts with none. With four threads, four tasks occupy the pool and any
    // compression task queues behind them.
    PoolBlocker()
        : m_threads(QThreadPool::globalInstance()->maxThreadCount())
        , m_release(std::make_shared<QSemaphore>())
    {
        for (int i = 0; i < m_threads; ++i) {
            // A blocker may still be queued behind earlier work when released: it keeps the
            // semaphore alive itself.
            QThreadPool::globalInstance()->start([release = m_release] { release->acquire(); });
        }
    }
    // Scope exit ends the block. After an explicit release this adds zero permits, so calling both
    // is harmless.
    ~PoolBlocker() { release(); }
    void release()
    {
        // Adds exactly one permit per task started, so each blocking task takes one and returns
        // its thread.
        m_release->release(m_threads);
        // Zeroed so that a later release, or the destructor, adds no extra permits.
        m_threads = 0;
    }

private:
    // Fixed at construction, so changing the pool size later does not change how many permits
    // release hands out.
    int m_threads;
    // Shared with every queued lambda, so the semaphore outlives the blocker when a task only runs
    // after release.
    std::shared_ptr<QSemaphore> m_release;
};

// All tests share one window, so any state one test leaves behind is reset in init rather than by
// making a new window.
class tst_MainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void threadPoolMaximum_data();
    void threadPoolMaximum();
    void addingFiles();
    void deleteKeepsRowsInStep();
    void clearShowsTheEmptyPage();
    void wholeRun();
    void longestDocumentStartsFirst();
    void removalRefusedDuringARun();
    void compressWithoutOutputFolder();
    void outputFolderField();
    void dragAndDrop_data();
    void dragAndDrop();
    void fileMenuDispatch();
    void languageSwitchRetranslates();
    void languageSwitchRightAfterRemoval_data();
    void languageSwitchRightAfterRemoval();
    void noSettingDialogLeftAfterRemoval();
    void batchLeavesTheRowsLaidOut();

private:
    QString makePdf(const QString& name, int pages = 2);
    QString makeLocked(const QString& name);
    // Looks up a named child of the shared window through child, cast to the requested widget
    // type.
    template <typename T> T* ui(const char* name) { return child<T>(m_window, name); }
    CustomListWidget* list() { return ui<CustomListWidget>("listWidget"); }
    // The tests expect index 0 while the list is empty and 1 once it has rows.
    int page() { return ui<QStackedWidget>("stackedWidget")->currentIndex(); }
    void checkRowsInStep();

    // Lives as long as the test object, so fixture files stay on disk for every test.
    QTemporaryDir m_tmp;
    MainWindow* m_window = nullptr;
    // Makes each fixture folder unique. The third call to makePdf with "first.pdf" writes
    // "in3/first.pdf".
    int m_fileNumber = 0;
};

void tst_MainWindow::initTestCase()
{
    m_window = MainWindow::instance();
    MainWindow::m_instance = m_window;
    m_window->show();
}

void tst_MainWindow::init()
{
    // Waits up to 60 s for a run left by the previous test, because removals are refused during a
    // run, as removalRefusedDuringARun expects.
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isRunning(), 60000);
    m_window->btn_clear_clicked();
    // Resets the shared apply-to-all flag, and returns to language 1, where the tests compare
    // texts with English strings.
    CompressSettingWidget::ms_applyToAll = false;
    MultiLanguage::instance()->languageSwitch(1);
}

QString tst_MainWindow::makePdf(const QString& name, int pages)
{
    const QString path = m_tmp.filePath(QStringLiteral("in%1/").arg(++m_fileNumber) + name);
    QDir().mkpath(QFileInfo(path).path());
    // Returns an empty string if the fixture could not be written.
    return PdfFixtures::makeTextPdf(path, pages) ? path : QString();
}

QString tst_MainWindow::makeLocked(const QString& name)
{
    // The plain copy gets its own numbered folder, and the locked copy encrypted with "pw" sits
    // beside it under the given name.
    const QString plain = makePdf(QStringLiteral("plain.pdf"));
    const QString path = QFileInfo(plain).path() + QLatin1Char('/') + name;
    return PdfFixtures::encryptCopy(plain, path, QStringLiteral("pw")) ? path : QString();
}

void tst_MainWindow::checkRowsInStep()
{
    // Checks three things for each row: the counts match, the row's data is the same FileItem
    // pointer at the same index, and its name label shows that item's file name.
    FileItemList* items = m_window->fileItemList();
    QCOMPARE(list()->count(), items->fileCount());
    for (int i = 0; i < list()->count(); ++i) {
        QCOMPARE(list()->getItemData(i), items->getFileItem(i));
        auto* row = qobject_cast<FileItemWidget*>(list()->itemWidget(list()->item(i)));
        QCOMPARE(child<QLabel>(row, "label_name")->text(), items->getFileItem(i)->fileName());
    }
}

void tst_MainWindow::threadPoolMaximum_data()
{
    // The table expects half the ideal count, rounded down, but never below one. For example 3
    // gives 1 and 8 gives 4.
    QTest::addColumn<int>("ideal");
    QTest::addColumn<int>("maximum");
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("2") << 2 << 1;
    QTest::newRow("3") << 3 << 1;
    QTest::newRow("4") << 4 << 2;
    QTest::newRow("8") << 8 << 4;
}

void tst_MainWindow::threadPoolMaximum()
{
    QFETCH(int, ideal);
    QFETCH(int, maximum);
    QCOMPARE(MainWindow::threadPoolMaximum(ideal), maximum);
}

void tst_MainWindow::addingFiles()
{
    QCOMPARE(page(), 0);
    const QString first = makePdf(QStringLiteral("first.pdf"));
    const QString damaged = m_tmp.filePath(QStringLiteral("damaged.pdf"));
    // A corrupted copy of a readable PDF, which is expected to be rejected without a row.
    QVERIFY(PdfFixtures::damagedCopy(first, damaged));
    m_window->add_pdf_files({damaged});
    QCOMPARE(list()->count(), 0);
    QCOMPARE(page(), 0); // nothing readable: the empty page stays

    const QString locked = makeLocked(QStringLiteral("locked.pdf"));
    m_window->add_pdf_files({locked});
    // A locked file still gets a row and shows the list page, but it cannot be compressed, so the
    // button stays disabled.
    QCOMPARE(page(), 1);
    QVERIFY(!ui<QPushButton>("btn_compress")->isEnabled()); // only a locked file

    // first adds a row. locked is already listed and damaged is unreadable, so the count goes from
    // 1 to 2.
    m_window->add_pdf_files({first, locked, damaged});
    QCOMPARE(list()->count(), 2); // the known file adds no row
    QVERIFY(ui<QPushButton>("btn_compress")->isEnabled());
    QCOMPARE(list()->item(1)->sizeHint().height(), 72);
    checkRowsInStep();
}

void tst_MainWindow::deleteKeepsRowsInStep()
{
    QStringList paths;
    for (int i = 0; i < 5; ++i)
        paths << makePdf(QStringLiteral("file%1.pdf").arg(i));
    m_window->add_pdf_files(paths);
    // Counts emissions. Removing only some rows must emit none.
    QSignalSpy emptied(m_window, &MainWindow::listEmpty);

    list()->item(0)->setSelected(true);
    list()->item(2)->setSelected(true);
    list()->item(3)->setSelected(true);
    // Removing rows 0, 2 and 3 of five leaves the originals 1 and 4, in their old order.
    QTest::keyClick(m_window, Qt::Key_Delete);
    QCOMPARE(list()->count(), 2);
    QCOMPARE(list()->getItemData(0)->filePath(), paths.at(1));
    QCOMPARE(list()->getItemData(1)->filePath(), paths.at(4));
    checkRowsInStep();
    QCOMPARE(emptied.count(), 0);

    QTest::keyClick(m_window, Qt::Key_A); // other keys do nothing
    QCOMPARE(list()->count(), 2);
    list()->selectAll();
    // Backspace removes too. Emptying the list emits listEmpty once and returns to the empty page.
    QTest::keyClick(m_window, Qt::Key_Backspace);
    QCOMPARE(list()->count(), 0);
    QCOMPARE(emptied.count(), 1);
    QCOMPARE(page(), 0);
}

void tst_MainWindow::clearShowsTheEmptyPage()
{
    m_window->add_pdf_files({makePdf(QStringLiteral("a.pdf")), makePdf(QStringLiteral("b.pdf"))});
    QCOMPARE(page(), 1);
    ui<QToolButton>("btn_clear")->click();
    QCOMPARE(list()->count(), 0);
    QCOMPARE(m_window->fileItemList()->fileCount(), 0);
    QCOMPARE(page(), 0);
    // After a clear, adding files shows the list page again.
    m_window->add_pdf_files({makePdf(QStringLiteral("c.pdf"))});
    QCOMPARE(page(), 1);
}

void tst_MainWindow::wholeRun()
{
    QTemporaryDir out;
    ui<QLineEdit>("lineEdit_select_folder")->setText(out.path());
    // The page counts are 1, 2 and 3, so output row i must have i + 1 pages.
    const QStringList paths{makePdf(QStringLiteral("one.pdf"), 1), makePdf(QStringLiteral("two.pdf"), 2),
                            makePdf(QStringLiteral("three.pdf"), 3)};
    m_window->add_pdf_files(paths);
    m_window->add_pdf_files({makeLocked(QStringLiteral("locked.pdf"))});

    const QList<QWidget*> controls{ui<QToolButton>("btn_add_file"), ui<QToolButton>("btn_clear"),
                                   ui<QToolButton>("btn_delete"), ui<QPushButton>("btn_open_folder"),
                                   ui<QPushButton>("btn_compress"), ui<QLineEdit>("lineEdit_select_folder")};
    // Collects log messages from here on, so they can be matched by text below.
    MessageCapture capture;
    {
        // Scoped to the block. While it lives the run cannot finish, so the disabled controls can
        // be checked. Leaving the block releases the pool.
        PoolBlocker blocker;
        ui<QPushButton>("btn_compress")->click();
        QVERIFY(m_window->isRunning());
        for (QWidget* control : controls)
            QVERIFY(!control->isEnabled());
    }
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isRunning(), 60000);
    for (QWidget* control : controls)
        QVERIFY2(control->isEnabled(), control->objectName().toLatin1());

    // For each readable row: a visible finished mark, an output name equal to the input name, a
    // size label matching the output file on disk, and the page count kept.
    for (int i = 0; i < 3; ++i) {
        auto* row = list()->itemWidget(list()->item(i));
        auto* mark = child<MyMarkButton>(row, "btn_convert_finished");
        QVERIFY(mark->isVisible() && mark->isEnabled());
        QCOMPARE(child<QLabel>(row, "label_newName")->text(), QFileInfo(paths.at(i)).fileName());
        QCOMPARE(child<QLabel>(row, "label_newSize")->text(),
                 FileItem::formatFileSize(QFileInfo(out.filePath(QFileInfo(paths.at(i)).fileName())).size()));
        QCOMPARE(PdfFixtures::pageCount(out.filePath(QFileInfo(paths.at(i)).fileName())), i + 1);
    }
    // The locked row is not processed, so it gets no finished mark.
    QVERIFY(!child<MyMarkButton>(list()->itemWidget(list()->item(3)), "btn_convert_finished")->isVisible());
    // One skip for the locked row, one task for each readable row, and one finished message for
    // the whole run.
    QCOMPARE(capture.matching(QStringLiteral("Skip file:")).size(), 1); // the locked row
    QCOMPARE(capture.matching(QStringLiteral("Create task.")).size(), 3);
    QCOMPARE(capture.matching(QStringLiteral("Task finished.")).size(), 1);

    // Everything left is locked or done: the next press skips every row and starts nothing.
    ui<QPushButton>("btn_compress")->click();
    QVERIFY(!m_window->isRunning());
    // All four rows are skipped on the second press, so skips go from 1 to 5 and no run starts.
    QCOMPARE(capture.matching(QStringLiteral("Skip file:")).size(), 5);
    QVERIFY(ui<QPushButton>("btn_compress")->isEnabled());
}

void tst_MainWindow::longestDocumentStartsFirst()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    // With one thread, tasks start one at a time, so start order can be observed. The guard
    // restores the old count even when a check returns early.
    pool->setMaxThreadCount(1);
    const auto restore = qScopeGuard([pool, threads] { pool->setMaxThreadCount(threads); });

    QTemporaryDir out;
    ui<QLineEdit>("lineEdit_select_folder")->setText(out.path());
    // The expected start order is by page count, largest first, with ties in list order: five-a,
    // five-b, three, one.
    const QStringList names{"one.pdf", "five-a.pdf", "three.pdf", "five-b.pdf"};
    const QList<int> pages{1, 5, 3, 5};
    QStringList paths;
    for (int i = 0; i < names.size(); ++i)
        paths << makePdf(names.at(i), pages.at(i));
    m_window->add_pdf_files(paths);
    QCOMPARE(list()->count(), 4);

    // Recorded in the pool thread, at the moment each row's spinner is told to start; the
    // connections end with the recorder.
    QMutex mutex;
    QStringList started;
    // Declared after mutex and started, so it is destroyed first. That ends the connections before
    // the locals they capture by reference are gone.
    QObject recorder;
    for (int i = 0; i < list()->count(); ++i) {
        FileItem* item = list()->getItemData(i);
        // A direct connection runs the lambda in the emitting pool thread, hence the mutex around
        // the shared list.
        connect(item, &FileItem::processing, &recorder, [&mutex, &started, item] {
            QMutexLocker lock(&mutex);
            started << QFileInfo(item->filePath()).fileName();
        }, Qt::DirectConnection);
    }
    MessageCapture capture;
    ui<QPushButton>("btn_compress")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isRunning(), 60000);

    // Most pages first, equal lengths in list order...
    QCOMPARE(started, (QStringList{"five-a.pdf", "five-b.pdf", "three.pdf", "one.pdf"}));
    // ...while the tasks were created, and logged, in list order.
    const QStringList created = capture.matching(QStringLiteral("Create task."));
    // Creation messages end with the quoted input path, and they appear in list order, not in
    // start order.
    QCOMPARE(created.size(), paths.size());
    for (int i = 0; i < paths.size(); ++i)
        QVERIFY2(created.at(i).endsWith(QStringLiteral("\"%1\"").arg(paths.at(i))), qPrintable(created.at(i)));
    // Each output keeps the page count of its input.
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(PdfFixtures::pageCount(out.filePath(names.at(i))), pages.at(i));
}

void tst_MainWindow::removalRefusedDuringARun()
{
    QTemporaryDir out;
    ui<QLineEdit>("lineEdit_select_folder")->setText(out.path());
    m_window->add_pdf_files({makePdf(QStringLiteral("run.pdf"))});
    PoolBlocker blocker;
    ui<QPushButton>("btn_compress")->click();
    QVERIFY(m_window->isRunning());

    list()->selectAll();
    QTest::keyClick(m_window, Qt::Key_Delete);
    QTest::keyClick(m_window, Qt::Key_Backspace);
    QAction clearAll;
    clearAll.setData(0);
    // Data 0 is Clear All, as fileMenuDispatch uses it. Like Delete and Backspace, it must leave
    // the one row in place during a run.
    m_window->fileMenuTriggered(&clearAll);
    QCOMPARE(list()->count(), 1);

    // Add Files still adds rows, which this run does not take.
    const QString late = makePdf(QStringLiteral("late.pdf"));
    // Gives the next file dialog this answer, so Add Files adds late.pdf without any user input.
    FileDialogs::setNextAnswer({late});
    QAction addFiles;
    addFiles.setData(2);
    m_window->fileMenuTriggered(&addFiles);
    QCOMPARE(list()->count(), 2);

    // Frees the pool so the run ends having processed only the row it started with.
    blocker.release();
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isRunning(), 60000);
    QVERIFY(!list()->getItemData(0)->isUntreated());
    QVERIFY(list()->getItemData(1)->isUntreated());
    // The row added mid-run stays untreated and produces no output file.
    QVERIFY(!QFileInfo::exists(out.filePath(QStringLiteral("late.pdf"))));
}

void tst_MainWindow::compressWithoutOutputFolder()
{
    ui<QLineEdit>("lineEdit_select_folder")->clear();
    m_window->add_pdf_files({makePdf(QStringLiteral("nofolder.pdf"))});
    MessageCapture capture;
    // With no output folder, pressing compress asks for one. Cancelling it must start no run and
    // log no start message.
    FileDialogs::setNextAnswer({}); // cancelled
    ui<QPushButton>("btn_compress")->click();
    QVERIFY(!m_window->isRunning());
    QVERIFY(capture.matching(QStringLiteral("Compress task start")).isEmpty());

    QTemporaryDir out;
    FileDialogs::setNextAnswer({out.path()});
    ui<QPushButton>("btn_compress")->click();
    // A chosen folder fills the field and the run then writes its output there.
    QCOMPARE(ui<QLineEdit>("lineEdit_select_folder")->text(), out.path());
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isRunning(), 60000);
    QVERIFY(QFileInfo::exists(out.filePath(QStringLiteral("nofolder.pdf"))));
}

void tst_MainWindow::outputFolderField()
{
    auto* field = ui<QLineEdit>("lineEdit_select_folder");
    field->clear();
    FileDialogs::setNextAnswer({QStringLiteral("/chosen/folder")});
    // Only a left click should open the folder dialog, so the pending answer is still unused after
    // a right click.
    QTest::mouseClick(field, Qt::RightButton);
    QCOMPARE(field->text(), QString()); // a right click opens nothing
    QTest::mouseClick(field, Qt::LeftButton);
    QCOMPARE(field->text(), QStringLiteral("/chosen/folder"));

    // A cancelled dialog leaves the earlier text unchanged.
    FileDialogs::setNextAnswer({}); // cancelled: unchanged
    QTest::mouseClick(field, Qt::LeftButton);
    QCOMPARE(field->text(), QStringLiteral("/chosen/folder"));
}

void tst_MainWindow::dragAndDrop_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("rows");
    // Each file is real PDF content, even the one named .txt, so refusal depends on the name
    // alone. The capital .PDF extension is refused, and a mixed drag is accepted but adds only the
    // lowercase one.
    QTest::newRow("only PDF in capitals is refused") << QStringList{"UPPER.PDF"} << false << 0;
    QTest::newRow("mixed drag adds only the pdf") << QStringList{"lower.pdf", "UPPER.PDF"} << true << 1;
    QTest::newRow("no PDF at all") << QStringList{"notes.txt"} << false << 0;
}

void tst_MainWindow::dragAndDrop()
{
    QFETCH(QStringList, names);
    QFETCH(bool, accepted);
    QFETCH(int, rows);

    QList<QUrl> urls;
    for (const QString& name : names)
        urls << QUrl::fromLocalFile(makePdf(name));
    QMimeData mime;
    mime.setUrls(urls);

    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_window, &enter);
    QCOMPARE(enter.isAccepted(), accepted);
    // A drop is only sent after an accepted enter, which matches a real drag.
    if (accepted) {
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_window, &drop);
    }
    QCOMPARE(list()->count(), rows);

    // During a run every drag is refused.
    QTemporaryDir out;
    ui<QLineEdit>("lineEdit_select_folder")->setText(out.path());
    m_window->add_pdf_files({makePdf(QStringLiteral("busy.pdf"))});
    // Not released here: the run ends after the test, and the next init waits for it.
    PoolBlocker blocker;
    ui<QPushButton>("btn_compress")->click();
    QMimeData pdf;
    pdf.setUrls({QUrl::fromLocalFile(makePdf(QStringLiteral("during.pdf")))});
    QDragEnterEvent during(QPoint(10, 10), Qt::CopyAction, &pdf, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_window, &during);
    QVERIFY(!during.isAccepted());
}

void tst_MainWindow::fileMenuDispatch()
{
    m_window->add_pdf_files({makePdf(QStringLiteral("m1.pdf")), makePdf(QStringLiteral("m2.pdf"))});
    QAction action;
    // Data codes seen by the menu: 0 clears, 1 selects all, 2 adds files, and any other value does
    // nothing.
    action.setData(1); // Select All
    m_window->fileMenuTriggered(&action);
    QCOMPARE(list()->selectedItems().size(), 2);
    action.setData(99); // unknown: nothing
    m_window->fileMenuTriggered(&action);
    QCOMPARE(list()->count(), 2);
    FileDialogs::setNextAnswer({makePdf(QStringLiteral("m3.pdf"))});
    action.setData(2); // Add Files...
    m_window->fileMenuTriggered(&action);
    QCOMPARE(list()->count(), 3);
    action.setData(0); // Clear All
    m_window->fileMenuTriggered(&action);
    QCOMPARE(list()->count(), 0);
    QCOMPARE(page(), 0);
}

void tst_MainWindow::languageSwitchRetranslates()
{
    m_window->add_pdf_files({makePdf(QStringLiteral("lang.pdf"), 3)});
    // Held across both switches, so the same row widget must be retranslated in place, not
    // replaced.
    auto* pages = child<QLabel>(list()->itemWidget(list()->item(0)), "label_pages");
    QCOMPARE(pages->text(), QStringLiteral("3 Pages"));
    QCOMPARE(ui<QPushButton>("btn_compress")->text(), QStringLiteral("Compress"));

    MultiLanguage::instance()->languageSwitch(5); // German
    QVERIFY(ui<QPushButton>("btn_compress")->text() != QStringLiteral("Compress"));
    QVERIFY(ui<QLabel>("label")->text() != QStringLiteral("Output Folder"));
    QVERIFY(ui<QLabel>("noteText_2")->text() != QStringLiteral("To get started, please drag and drop files here or add them by clicking + button."));
    QVERIFY(pages->text() != QStringLiteral("3 Pages"));
    // Translated, the label keeps the page number 3.
    QVERIFY(pages->text().contains(QLatin1Char('3')));

    MultiLanguage::instance()->languageSwitch(1);
    QCOMPARE(ui<QPushButton>("btn_compress")->text(), QStringLiteral("Compress"));
    QCOMPARE(pages->text(), QStringLiteral("3 Pages"));
}

void tst_MainWindow::languageSwitchRightAfterRemoval_data()
{
    QTest::addColumn<bool>("clear");
    QTest::newRow("Clear") << true;
    QTest::newRow("Delete") << false;
}

void tst_MainWindow::languageSwitchRightAfterRemoval()
{
    QFETCH(bool, clear);
    QStringList paths;
    for (int i = 0; i < 4; ++i)
        paths << makePdf(QStringLiteral("gone%1.pdf").arg(i), i + 1);
    m_window->add_pdf_files(paths);
    // One row widget per added file is expected among the window's children.
    QCOMPARE(m_window->findChildren<FileItemWidget*>().size(), 4);

    if (clear) {
        m_window->btn_clear_clicked();
    } else {
        // Removing rows 1 and 3 leaves two rows, so the delete case keeps widgets alive through
        // the language switch.
        list()->item(1)->setSelected(true);
        list()->item(3)->setSelected(true);
        m_window->btn_delete_clicked();
    }
    // The rows go with their items, before the event loop runs again: a language switch now
    // reaches only rows whose items exist.
    QCOMPARE(m_window->findChildren<FileItemWidget*>().size(), clear ? 0 : 2);
    MultiLanguage::instance()->languageSwitch(5);
    MultiLanguage::instance()->languageSwitch(1);
    checkRowsInStep();
}

void tst_MainWindow::noSettingDialogLeftAfterRemoval()
{
    // Counts settings dialogs among the window's children, so leftovers from removed rows would
    // show up.
    const auto dialogs = [this] { return m_window->findChildren<CompressSettingWidget*>().size(); };
    const int before = dialogs();
    for (int round = 0; round < 5; ++round) {
        QStringList paths;
        for (int i = 0; i < 40; ++i)
            paths << makePdf(QStringLiteral("round%1.pdf").arg(i), 1);
        m_window->add_pdf_files(paths);
        QCOMPARE(dialogs(), before); // rows make their dialogs when first opened

        for (int row : {0, 17}) {
            // Registered before the click, so the handler is in place when the modal dialog
            // appears and can cancel it.
            whenModalShown([](QWidget* dialog) { child<QPushButton>(dialog, "btn_cancel")->click(); });
            child<QPushButton>(list()->itemWidget(list()->item(row)), "btn_compressSetting")->click();
        }
        QCOMPARE(dialogs(), before + 2);
        // Odd rounds use the clear button and even rounds select all plus Delete, so both removal
        // paths must free the dialogs.
        if (round % 2) {
            ui<QToolButton>("btn_clear")->click();
        } else {
            list()->selectAll();
            QTest::keyClick(m_window, Qt::Key_Delete);
        }
        QCOMPARE(list()->count(), 0);
        QCOMPARE(dialogs(), before);
    }
}

void tst_MainWindow::batchLeavesTheRowsLaidOut()
{
    m_window->add_pdf_files({makePdf(QStringLiteral("first.pdf"))});
    QStringList paths;
    for (int i = 0; i < 30; ++i)
        paths << makePdf(QStringLiteral("batch%1.pdf").arg(i), 1);
    m_window->add_pdf_files(paths);

    QList<QRect> placed;
    for (int i = 0; i < list()->count(); ++i)
        placed << list()->itemWidget(list()->item(i))->geometry();
    // Lays out the whole list afresh, so each row's earlier geometry can be compared with a full
    // layout.
    list()->doItemsLayout(); // what a layout of the whole list gives
    for (int i = 0; i < list()->count(); ++i) {
        QCOMPARE(placed.at(i), list()->itemWidget(list()->item(i))->geometry());
        QCOMPARE(placed.at(i).height(), 72);
        // QRect bottom is top + height - 1. With 72-pixel rows, a row at top 0 ends at 71, so the
        // next must start at 72 with no gap or overlap.
        QVERIFY(i == 0 || placed.at(i).top() == placed.at(i - 1).bottom() + 1);
    }
    checkRowsInStep();
}

// Creates the application object and runs every private slot. The moc include is needed because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_MainWindow)
#include "tst_MainWindow.moc"
