// The About box: its form, its texts in the interface language, the product link with the
// language's segment, and a new box (logged when it goes) at every opening.

#include "DesktopTestSupport.h"
#include "MessageCapture.h"
#include "MultiLanguage.h"
#include "ProductConstants.h"
#include "QAbout.h"
#include "RegistryTool.h"
#include "ShellTestSupport.h"
#include "mainwindow.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

// Test class run by QtTest: initTestCase runs once before the first test, and init runs before
// every test function and every data row.
class tst_About : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void form();
    void texts_data();
    void texts();
    void moreInfoOpensTheProductPage_data();
    void moreInfoOpensTheProductPage();

private:
    // Receives the https URLs that QDesktopServices would hand to the desktop, so a click on More
    // Info is recorded instead of opening a browser.
    UrlRecorder m_urls;
};

void tst_About::initTestCase()
{
    MainWindow::instance()->show();
    // Registered once, and the handler stays for the whole run; each later openUrl on an https
    // link calls the recorder's "open" slot.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_urls, "open");
}

void tst_About::init()
{
    // Cleared before each test so that the list holds only the URLs opened by that test.
    m_urls.opened.clear();
}

void tst_About::form()
{
    // Built without a parent and on the stack, so it is never shown here; only its static form is
    // checked.
    QAbout about(nullptr);
    QCOMPARE(about.minimumSize(), QSize(340, 240));
    QCOMPARE(about.maximumSize(), QSize(340, 270));
    QCOMPARE(about.size(), QSize(340, 240));
    // The title bar offers the close button alone.
    const Qt::WindowFlags flags = about.windowFlags();
    // WindowType_Mask keeps only the window-type bits, so the hint flags tested below do not
    // disturb the comparison with Qt::Dialog.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint) && flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint) && !flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(about.testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(child<QLabel>(&about, "iconLabel")->geometry(), QRect(132, 20, 75, 75));
    QVERIFY(!child<QLabel>(&about, "iconLabel")->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(child<QLabel>(&about, "lab_product")->geometry(), QRect(0, 115, 341, 20));
    QCOMPARE(child<QLabel>(&about, "lab_version")->geometry(), QRect(5, 140, 331, 20));
    QCOMPARE(child<QPushButton>(&about, "btnMoreInfo")->geometry(), QRect(129, 170, 81, 25));
    QCOMPARE(about.styleSheet(), QStringLiteral("QLabel#lab_product{font-size:13px}QLabel#lab_version{font-size:13px;}"
                                                "QPushButton#btnMoreInfo{font-size:11px}"));
    // Cleared before the stack object goes out of scope, so that no close can schedule a deletion
    // of an object that does not live on the heap.
    about.setAttribute(Qt::WA_DeleteOnClose, false);
}

void tst_About::texts_data()
{
    // language is the number passed to languageSwitch; each row's expected texts are for that
    // number.
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("button");

    QTest::newRow("English") << 1 << "About" << "Version 5.3.0" << "More Info";
    QTest::newRow("French") << 2 << "À propos" << "Version 5.3.0" << "En savoir plus";
    QTest::newRow("German") << 5 << "Über" << "Version 5.3.0" << "Mehr erfahren";
    QTest::newRow("Spanish") << 6 << "Acerca de" << "Versión 5.3.0" << "Saber más";
    QTest::newRow("Japanese") << 7 << "バージョン情報" << "バージョン 5.3.0" << "詳細情報";
}

// Each opening builds a new box in the language now in use, modal over the main window.
void tst_About::texts()
{
    QFETCH(int, language);
    QFETCH(QString, title);
    QFETCH(QString, version);
    QFETCH(QString, button);
    // Switched before the box opens because each opening builds a new box, which takes the texts
    // of the language in use at that moment.
    MultiLanguage::instance()->languageSwitch(language);

    // Collects log messages while it exists, so the single "~QAbout" line written when the box
    // goes can be counted.
    MessageCapture messages;
    QStringList shown;
    QWidget* parent = nullptr;
    // The callback reads the box while it is open, then closes it; with WA_DeleteOnClose set, that
    // close is what ends the box.
    whenModalShown([&](QWidget* dialog) {
        parent = dialog->parentWidget();
        shown << dialog->windowTitle() << child<QLabel>(dialog, "lab_product")->text()
              << child<QLabel>(dialog, "lab_version")->text() << child<QPushButton>(dialog, "btnMoreInfo")->text();
        dialog->close();
    });
    QAbout::showAboutWindow();
    // The product label is g_product_name in every row, untranslated.
    QCOMPARE(shown, (QStringList{title, g_product_name, version, button}));
    QCOMPARE(parent, MainWindow::instance());
    QCOMPARE(messages.matching(QStringLiteral("~QAbout")).size(), 1);
    // Back to English (1), so that the next row and the next test start from the default language.
    MultiLanguage::instance()->languageSwitch(1);
}

void tst_About::moreInfoOpensTheProductPage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("expected");

    // Every expected link starts from this host; only the segment between the host and
    // "pressvane/" changes with the language.
    const QString host = QStringLiteral("https://" PRESSVANE_WEB_HOST "/");
    QTest::newRow("English: unchanged") << 1 << host + "pressvane/";
    QTest::newRow("French") << 2 << host + "fr/pressvane/";
    QTest::newRow("Portuguese") << 3 << host + "pt/pressvane/";
    QTest::newRow("Italian") << 4 << host + "it/pressvane/";
    QTest::newRow("German") << 5 << host + "de/pressvane/";
    QTest::newRow("Spanish") << 6 << host + "es/pressvane/";
    // Japanese is 7 and takes "jp", which differs from its two-letter language code.
    QTest::newRow("Japanese: jp, not ja") << 7 << host + "jp/pressvane/";
    // A stored number outside 1..7 gets no segment, the same as English.
    QTest::newRow("outside 1..7: unchanged") << 12 << host + "pressvane/";
}

void tst_About::moreInfoOpensTheProductPage()
{
    QFETCH(int, language);
    QFETCH(QString, expected);
    // Checks the base link first, since the expectations in the data are built from the same host
    // and assume this exact path.
    QCOMPARE(g_link_product, QStringLiteral("https://" PRESSVANE_WEB_HOST "/pressvane/"));
    // The stored language decides, as the program stores every switch at once.
    RegistryTool::instance()->setLanguageVal(language);
    auto* about = new QAbout(nullptr); // deletes itself when closed
    about->show();
    // The click goes through QDesktopServices to m_urls, and only one URL may be recorded per
    // click.
    child<QPushButton>(about, "btnMoreInfo")->click();
    QCOMPARE(m_urls.opened, QList<QUrl>{QUrl(expected)});
    QVERIFY(about->isVisible()); // the box stays open
    about->close();
    // Resets the stored language to English so that later rows and tests do not inherit this row's
    // value.
    RegistryTool::instance()->setLanguageVal(1);
}

// QTEST_MAIN starts a QApplication, which the widgets, the main window and the modal boxes need.
QTEST_MAIN(tst_About)
#include "tst_About.moc"
