// The menu bar: its menus, items, data, shortcuts and roles; the Language menu's check marks and
// stored choice; the Help pages and the log shown in the file manager; the shortcuts reaching
// the main window.

#include "AppMenu.h"
#include "DesktopTestSupport.h"
#include "FileDialogs.h"
#include "FileManagerStub.h"
#include "LogTestSupport.h"
#include "Logger.h"
#include "MultiLanguage.h"
#include "PdfFixtures.h"
#include "ProductConstants.h"
#include "QAbout.h"
#include "RegistryTool.h"
#include "SessionBus.h"
#include "ShellTestSupport.h"
#include "mainwindow.h"

#include <QAction>
#include <QDBusConnection>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The default TextHeuristicRole maps to an empty string, so an ordinary item ends in "|", as in
// "Add Files...|2|Ctrl+O|".
QString roleName(QAction::MenuRole role)
{
    switch (role) {
    case QAction::TextHeuristicRole:
        return QString();
    case QAction::AboutRole:
        return QStringLiteral("AboutRole");
    case QAction::ApplicationSpecificRole:
        return QStringLiteral("ApplicationSpecificRole");
    default:
        // Any other role shows as its number, so an unexpected role is still visible in a failed
        // comparison.
        return QStringLiteral("role %1").arg(role);
    }
}

// One line per item: text|data|shortcut|role, "-" for a separator.
QStringList describe(const QMenu* menu)
{
    QStringList items;
    const QList<QAction*> actions = menu->actions();
    // PortableText writes shortcuts in a fixed form such as "Ctrl+Shift+Backspace"; an item with
    // no shortcut yields an empty field.
    for (const QAction* action : actions) {
        if (action->isSeparator())
            items << QStringLiteral("-");
        else
            items << QStringLiteral("%1|%2|%3|%4")
                         .arg(action->text(), action->data().toString(),
                              action->shortcut().toString(QKeySequence::PortableText), roleName(action->menuRole()));
    }
    return items;
}

// Returns the texts of the checked items in menu order, or an empty list when no item carries a
// mark.
QStringList checkedLanguages(const QMenu* languageMenu)
{
    QStringList checked;
    const QList<QAction*> actions = languageMenu->actions();
    for (const QAction* action : actions) {
        if (action->isChecked())
            checked << action->text();
    }
    return checked;
}

// Separators are skipped because their empty data converts to 0 and would otherwise match a search
// for Clear All's data 0; returns the first match, or nullptr.
QAction* actionWithData(const QMenu* menu, int data)
{
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        if (!action->isSeparator() && action->data().toInt() == data)
            return action;
    }
    return nullptr;
}

// Returns the first item whose text matches exactly, or nullptr when no item does.
QAction* actionWithText(const QMenu* menu, const QString& text)
{
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Writes or removes the "language" key in the native per-user store; an invalid QVariant removes
// the key, which is the state of a first start.
void storeLanguage(const QVariant& value)
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Brevalo"),
                    QStringLiteral("BrevaloPressvane"));
    if (value.isValid())
        store.setValue(QStringLiteral("language"), value);
    else
        store.remove(QStringLiteral("language"));
    // Synced at once, so that the menus built next read the value just written.
    store.sync();
}

// The time the log sees while a test sets it.
// A file URI's path within the log folder ("." for the folder itself); any other URI as it is.
QString inLogFolder(const QUrl& url)
{
    // Both sides are built from the home folder, so only a URI under that folder is shortened.
    const QString folder = QDir::homePath() + g_logDirPath; // ends with "/"
    const QString path = url.toLocalFile();
    // Accepts the folder written with or without its trailing "/", and both forms give ".".
    if (path == folder || path + QLatin1Char('/') == folder)
        return QStringLiteral(".");
    // For example, a file URI for the log folder plus "2024-05-01_10_log.html" gives
    // "2024-05-01_10_log.html"; an https URI comes back unchanged.
    return path.startsWith(folder) ? path.mid(folder.size()) : url.toString();
}

// An AppMenu of its own, with the menus it builds.
struct BuiltMenus
{
    // Members are initialised in declaration order, so appMenu exists before the create calls;
    // each test gets fresh menus that read the stored language as they are built.
    std::unique_ptr<AppMenu> appMenu = std::make_unique<AppMenu>(nullptr);
    QMenu* help = appMenu->createHelpMenu();
    QMenu* application = appMenu->createDefaultMenu();
    QMenu* file = appMenu->createFileMenu();
    QMenu* language = appMenu->getLanguageMenu();
};

} // namespace

class tst_AppMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void barHoldsTheMenusInOrder();
    void menuItems_data();
    void menuItems();
    void storedLanguageIsChecked_data();
    void storedLanguageIsChecked();
    void choosingALanguage();
    void helpItemsOpenTheirPages_data();
    void helpItemsOpenTheirPages();
    void showLogItem_data();
    void showLogItem();
    void aboutItemOpensTheAboutBox();
    void shortcuts_data();
    void shortcuts();
    void closeShortcutEndsTheEventLoop();

private:
    // Index into the main window's top-level menus: 0 application, 1 File, 2 Language, 3 Help, as
    // barHoldsTheMenusInOrder checks.
    QMenu* barMenu(int index) const { return m_window->menuBar()->actions().at(index)->menu(); }
    // Looked up by object name at every call.
    QListWidget* list() const { return m_window->findChild<QListWidget*>(QStringLiteral("listWidget")); }
    QString makePdf();

    SessionBus m_sessionBus; // outlives the file manager's connection to it
    // Declared after m_sessionBus, so it is destroyed first and drops its connection while the
    // daemon still runs.
    FileManagerStub m_fileManager;
    MainWindow* m_window = nullptr;
    UrlRecorder m_urls;
    QTemporaryDir m_tmp;
    // Numbers the generated PDFs so that each makePdf call gives a file name not used before.
    int m_pdfCount = 0;
};

void tst_AppMenu::initTestCase()
{
    // First, so that the process's session bus is this one, where a file manager comes and goes.
    QVERIFY(m_sessionBus.start());
    // The process's session bus connects to the test's daemon, because start has already pointed
    // DBUS_SESSION_BUS_ADDRESS at it.
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    // The stub uses a named connection of its own to the same daemon, so the name it owns is
    // separate from the application's own bus connection.
    QVERIFY(m_fileManager.connectTo(m_sessionBus.address()));
    // The main window is created with no stored language, as on a first start.
    storeLanguage(QVariant());
    m_window = MainWindow::instance();
    m_window->show();
    // The window must be active: the shortcuts sent later reach the main window's actions only
    // while it is the active window.
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // Help pages go out as http or https, and the log folder as a file URI when no file manager
    // answers; all three are recorded here.
    for (const char* scheme : {"http", "https", "file"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &m_urls, "open");
}

void tst_AppMenu::init()
{
    m_urls.opened.clear();
    // Each test starts in English, whatever the previous test switched to.
    MultiLanguage::instance()->languageSwitch(1);
    // Empties the file list, so the row counts in shortcuts start from zero.
    m_window->btn_clear_clicked();
}

QString tst_AppMenu::makePdf()
{
    // The counter is raised before use, so the first file is file1.pdf, then file2.pdf, and so on.
    const QString path = m_tmp.filePath(QStringLiteral("file%1.pdf").arg(++m_pdfCount));
    // Returns an empty path when the PDF could not be written.
    return PdfFixtures::makeTextPdf(path, 1) ? path : QString();
}

void tst_AppMenu::barHoldsTheMenusInOrder()
{
    QStringList titles;
    const QList<QAction*> menus = m_window->menuBar()->actions();
    for (const QAction* menu : menus)
        titles << menu->text();
    // The application menu goes by the product's name where the system does not file it itself.
    QCOMPARE(titles, (QStringList{g_product_name, "File", "Language", "Help"}));
}

void tst_AppMenu::menuItems_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("items");

    // Each expected line is text|data|shortcut|role, as built by describe.
    QTest::newRow("application menu: About, then Check for Updates")
        << 0 << QStringList{"About|4||AboutRole", "-", "Check for Updates|5||ApplicationSpecificRole"};
    QTest::newRow("File menu with its shortcuts")
        << 1
        << QStringList{"Add Files...|2|Ctrl+O|", "Clear All|0|Ctrl+Shift+Backspace|", "Select All|1|Ctrl+A|", "-",
                       "Close|3|Ctrl+W|"};
    // The names appear in alphabetical order, and their data are the language numbers 1..7 used by
    // languageSwitch and the stored setting.
    QTest::newRow("Language menu by the languages' own names, untranslated")
        << 2
        << QStringList{"Deutsch|5||", "English|1||", "Español|6||", "Français|2||", "Italiano|4||", "Português|3||",
                       "日本語|7||"};
    QTest::newRow("Help menu without User Guide while its link is empty")
        << 3 << QStringList{"Product FAQ|2||", "Feedback and Support|3|Ctrl+F|", "-", "Show Log in File Manager|6||"};
}

void tst_AppMenu::menuItems()
{
    QFETCH(int, index);
    QFETCH(QStringList, items);
    // Precondition for every row: the Help row's item list assumes the guide link is empty.
    QVERIFY(g_link_guide.isEmpty());
    QCOMPARE(describe(barMenu(index)), items);
}

void tst_AppMenu::storedLanguageIsChecked_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QStringList>("checked");

    // An invalid QVariant removes the key, and English is then checked.
    QTest::newRow("first start: English") << QVariant() << QStringList{"English"};
    QTest::newRow("Japanese stored") << QVariant(7) << QStringList{"日本語"};
    QTest::newRow("German stored") << QVariant(5) << QStringList{"Deutsch"};
    // An out-of-range number (9) and a non-numeric value ("de") both leave every item unchecked.
    QTest::newRow("number outside 1..7: none") << QVariant(9) << QStringList();
    QTest::newRow("not a number: none") << QVariant(QStringLiteral("de")) << QStringList();
}

void tst_AppMenu::storedLanguageIsChecked()
{
    QFETCH(QVariant, stored);
    QFETCH(QStringList, checked);
    storeLanguage(stored);
    BuiltMenus menus;
    // Only the stored language carries a mark; the loop below then requires every other item to be
    // not even checkable.
    QCOMPARE(checkedLanguages(menus.language), checked);
    // The others carry no mark until chosen.
    const QList<QAction*> actions = menus.language->actions();
    for (const QAction* action : actions)
        QCOMPARE(action->isCheckable(), checked.contains(action->text()));
    // Removes the key again, so the next row starts from a clean store.
    storeLanguage(QVariant());
}

void tst_AppMenu::choosingALanguage()
{
    // Starts from Japanese (7), so that a switch to Spanish is visible both in the store and in
    // the check marks.
    storeLanguage(7);
    BuiltMenus menus;
    // Counts languageChanged, one emission per reload.
    QSignalSpy switches(MultiLanguage::instance(), &MultiLanguage::languageChanged);

    // Español has data 6: after the trigger it should be the only checked item, be stored as 6 and
    // retranslate the menu titles.
    actionWithText(menus.language, QStringLiteral("Español"))->trigger();
    QCOMPARE(checkedLanguages(menus.language), QStringList{"Español"});
    QCOMPARE(RegistryTool::instance()->getLanguageVal(), 6);
    QCOMPARE(switches.count(), 1);
    QCOMPARE(menus.file->title(), QStringLiteral("Archivo"));
    QCOMPARE(menus.help->title(), QStringLiteral("Ayuda"));
    QCOMPARE(menus.language->menuAction()->text(), QStringLiteral("Idioma"));
    QCOMPARE(describe(menus.help).last(), QStringLiteral("Mostrar registro en el gestor de archivos|6||"));
    QCOMPARE(describe(menus.application).first(), QStringLiteral("Acerca de|4||AboutRole"));
    // The application menu keeps the product name, and the language names stay in their own form
    // after the switch.
    QCOMPARE(menus.application->title(), g_product_name);
    QCOMPARE(actionWithData(menus.language, 7)->text(), QStringLiteral("日本語"));
    // The main window's menu bar follows as well.
    QCOMPARE(m_window->menuBar()->actions().at(1)->text(), QStringLiteral("Archivo"));

    // Choosing the checked language again reloads it, keeps it checked and stores it again.
    RegistryTool::instance()->setLanguageVal(1);
    actionWithText(menus.language, QStringLiteral("Español"))->trigger();
    QCOMPARE(checkedLanguages(menus.language), QStringList{"Español"});
    QCOMPARE(RegistryTool::instance()->getLanguageVal(), 6);
    // The second emission shows that the language was reloaded even though it did not change.
    QCOMPARE(switches.count(), 2);

    actionWithText(menus.language, QStringLiteral("English"))->trigger();
    QCOMPARE(checkedLanguages(menus.language), QStringList{"English"});
    QCOMPARE(menus.file->title(), QStringLiteral("File"));
    QCOMPARE(RegistryTool::instance()->getLanguageVal(), 1);
    // Removes the key so that later tests start as on a first start.
    storeLanguage(QVariant());
}

void tst_AppMenu::helpItemsOpenTheirPages_data()
{
    QTest::addColumn<int>("data");
    QTest::addColumn<QUrl>("expected");

    QTest::newRow("Product FAQ") << 2 << QUrl(g_link_faq);
    QTest::newRow("Feedback and Support") << 3 << QUrl(g_link_support);
}

void tst_AppMenu::helpItemsOpenTheirPages()
{
    QFETCH(int, data);
    QFETCH(QUrl, expected);
    // The Help pages take no language segment, whatever the language.
    RegistryTool::instance()->setLanguageVal(5);
    actionWithData(barMenu(3), data)->trigger();
    QCOMPARE(m_urls.opened, QList<QUrl>{expected});
    storeLanguage(QVariant());
}

void tst_AppMenu::showLogItem_data()
{
    QTest::addColumn<bool>("fileManager"); // one answers on the session bus
    QTest::addColumn<int>("loggedHour");   // the hour of 1 May 2024 a message was logged at; -1: none
    QTest::addColumn<int>("hour");         // the hour the item is chosen at
    QTest::addColumn<QStringList>("calls");  // to the file manager: method and paths in the log folder
    QTest::addColumn<QStringList>("opened"); // folders opened without one, the same way

    // A message logged at 10:05:09 and the item chosen at 10:30 both fall in hour 10, so the file
    // 2024-05-01_10_log.html exists and is selected.
    QTest::newRow("file manager: this hour's file selected")
        << true << 10 << 10 << QStringList{"ShowItems 2024-05-01_10_log.html"} << QStringList();
    QTest::newRow("file manager, nothing logged this hour yet: the log folder")
        << true << -1 << 11 << QStringList{"ShowFolders ."} << QStringList();
    // The last message came at hour 12, but the item is chosen at 13, when no file for that hour
    // exists yet, so the folder is shown.
    QTest::newRow("file manager, the hour has turned since the last message: the log folder")
        << true << 12 << 13 << QStringList{"ShowFolders ."} << QStringList();
    // Without a file manager on the bus, the folder opens through QDesktopServices as a file URI
    // and is recorded as ".".
    QTest::newRow("no file manager: the log folder opens") << false << 14 << 14 << QStringList() << QStringList{"."};
    QTest::newRow("no file manager, nothing logged this hour yet: the log folder opens")
        << false << -1 << 15 << QStringList() << QStringList{"."};
}

void tst_AppMenu::showLogItem()
{
    QFETCH(bool, fileManager);
    QFETCH(int, loggedHour);
    QFETCH(int, hour);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, opened);

    // The stub takes or releases the FileManager1 name as the row requires; each row uses hours of
    // its own, so files left by earlier rows never match the chosen hour.
    QVERIFY(m_fileManager.setServing(fileManager));
    m_fileManager.calls.clear();
    // The logger reads the time through the test clock, so the times set below through
    // LogTest::now() decide which hour's file a message goes to.
    Logger::setClock(LogTest::clock);
    // The guard restores the real clock and releases the name even when a check returns early.
    const auto restore = qScopeGuard([this] {
        Logger::setClock(nullptr);
        m_fileManager.setServing(false);
    });
    if (loggedHour >= 0) {
        LogTest::now() = QDateTime(QDate(2024, 5, 1), QTime(loggedHour, 5, 9));
        // The file check below confirms that this message reached the log file of the hour just
        // set.
        qInfo() << "a message of that hour";
        const QString file = QDir::homePath() + g_logDirPath + LogTest::now().toString(QStringLiteral("yyyy-MM-dd_hh"))
                             + QStringLiteral("_log.html");
        QVERIFY(QFileInfo::exists(file));
    }
    LogTest::now() = QDateTime(QDate(2024, 5, 1), QTime(hour, 30, 0));

    // Data 6 is Show Log in File Manager in the Help menu.
    actionWithData(barMenu(3), 6)->trigger();

    // Each recorded call becomes "Method path…", with its URIs turned into paths inside the log
    // folder, for example "ShowItems 2024-05-01_10_log.html".
    const auto received = [this] {
        QStringList relative;
        for (const QStringList& call : qAsConst(m_fileManager.calls)) {
            QStringList entry{call.first()};
            for (int i = 1; i < call.size(); ++i)
                entry << inLogFolder(QUrl(call.at(i)));
            relative << entry.join(QLatin1Char(' '));
        }
        return relative;
    };
    // QTRY_COMPARE retries while the event loop runs, since the D-Bus call reaches the stub only
    // as the loop delivers it.
    QTRY_COMPARE(received(), calls);
    QStringList openedFolders;
    for (const QUrl& url : qAsConst(m_urls.opened))
        openedFolders << inLogFolder(url);
    // Compared after the retries above have run the event loop; the opened folder is mapped with
    // inLogFolder in the same way as the calls.
    QCOMPARE(openedFolders, opened);
}

void tst_AppMenu::aboutItemOpensTheAboutBox()
{
    QString shown;
    // Records the class of the box that opens and then closes it.
    whenModalShown([&shown](QWidget* dialog) {
        shown = QLatin1String(dialog->metaObject()->className());
        dialog->close();
    });
    actionWithData(barMenu(0), 4)->trigger();
    QCOMPARE(shown, QStringLiteral("QAbout"));
}

void tst_AppMenu::shortcuts_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<int>("rowsBefore");
    QTest::addColumn<int>("rowsAfter");
    QTest::addColumn<int>("selectedAfter");
    QTest::addColumn<QList<QUrl>>("opened");

    // One row before the shortcut, plus the single file given as the dialog's answer, makes two
    // rows afterwards.
    QTest::newRow("Ctrl+O adds files through the dialog") << QKeySequence("Ctrl+O") << 1 << 2 << 0 << QList<QUrl>();
    QTest::newRow("Ctrl+Shift+Backspace clears the list")
        << QKeySequence("Ctrl+Shift+Backspace") << 2 << 0 << 0 << QList<QUrl>();
    // Three rows added, then Ctrl+A, so all three are selected.
    QTest::newRow("Ctrl+A selects every row") << QKeySequence("Ctrl+A") << 3 << 3 << 3 << QList<QUrl>();
    // Ctrl+F leaves the list as it is and only opens the support link.
    QTest::newRow("Ctrl+F opens the support page")
        << QKeySequence("Ctrl+F") << 1 << 1 << 0 << QList<QUrl>{QUrl(g_link_support)};
}

void tst_AppMenu::shortcuts()
{
    QFETCH(QKeySequence, keys);
    QFETCH(int, rowsBefore);
    QFETCH(int, rowsAfter);
    QFETCH(int, selectedAfter);
    QFETCH(QList<QUrl>, opened);

    QStringList paths;
    // Each row makes fresh PDFs; init has already emptied the list.
    for (int i = 0; i < rowsBefore; ++i)
        paths << makePdf();
    m_window->add_pdf_files(paths);
    QCOMPARE(list()->count(), rowsBefore);
    // Only the Ctrl+O row queues one new PDF as the answer that the next file dialog gives.
    if (keys == QKeySequence("Ctrl+O"))
        FileDialogs::setNextAnswer({makePdf()});

    // Activated again before the keys are sent, because the shortcuts act only while the main
    // window is the active window.
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QTest::keySequence(m_window, keys);

    QCOMPARE(list()->count(), rowsAfter);
    QCOMPARE(list()->selectedItems().size(), selectedAfter);
    QCOMPARE(m_urls.opened, opened);
}

// Last: once quit, the process's event loops end until a new application loop starts.
void tst_AppMenu::closeShortcutEndsTheEventLoop()
{
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // The zero-delay timer fires only once exec below runs its loop, so Ctrl+W arrives inside the
    // application loop it is meant to end with status 0.
    QTimer::singleShot(0, m_window, [this] { QTest::keySequence(m_window, QKeySequence("Ctrl+W")); });
    // If Close does nothing, this watchdog ends the loop with 1 after ten seconds, so the
    // comparison fails instead of the test hanging.
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(1); }); // the key did nothing
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(m_window->isVisible()); // Close leaves the window on screen until the process ends
}

// QTEST_MAIN starts a QApplication, which the main window, the menus and QApplication::exec in the
// last test need.
QTEST_MAIN(tst_AppMenu)
#include "tst_AppMenu.moc"
