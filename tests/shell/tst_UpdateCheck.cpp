// The update-check front end against the real libServiceLink and a web service on 127.0.0.1:
// what the silent check at start and the check from the menu show for each reply, the skipped
// version, and which download links reach the desktop.

#include "AppMenu.h"
#include "MessageCapture.h"
#include "MultiLanguage.h"
#include "ProductConstants.h"
#include "QNetWorkProcess.h"
#include "ShellTestSupport.h"
#include "TestHttpServer.h"
#include "mainwindow.h"

#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QSettings>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

Q_DECLARE_METATYPE(TestHttpServer::Answer)

namespace {

// Each request the server records starts with its path, so these serve as prefixes: outcomes
// matches the update path plus its query, and firstConstructionReportsTheInstall filters on the
// install path.
const QString kUpdatePath = QStringLiteral("/API/update_information/");
const QString kInstallPath = QStringLiteral("/API/install_success/");

// These are the English texts the boxes should show, since init switches to language 1 before each
// test; 5.3.0 is the running version, as in question and in the request query.
const QString kNewest = QStringLiteral("Brevalo Pressvane 5.3.0 is currently the newest version available.");
const QString kTooFrequent = QStringLiteral("Requests are too frequent, please try again later.");
const QString kNetworkError = QStringLiteral("Error network, please check your connection!");

// Gives the exact question text expected for an offer, with the offered version as its only
// variable part; the running 5.3.0 and the \r\n break are fixed.
QString question(const QString& version)
{
    return QStringLiteral("A new version of Brevalo Pressvane is available! \r\nBrevalo Pressvane %1 is now "
                          "available---you have 5.3.0. Would you like to download it now?")
        .arg(version);
}

// Builds an HTTP 200 reply whose JSON carries the service's own code. The version and download_url
// keys are added only for non-null strings, so a null QString leaves the key out while an empty
// one sends "". For example, serviceReply(201) gives {"code":201,"msg":"message of the service"}
// with neither key.
TestHttpServer::Answer serviceReply(int code, const QString& version = QString(), const QString& link = QString())
{
    QJsonObject reply{{QStringLiteral("code"), code}, {QStringLiteral("msg"), QStringLiteral("message of the service")}};
    if (!version.isNull())
        reply.insert(QStringLiteral("version"), version);
    if (!link.isNull())
        reply.insert(QStringLiteral("download_url"), link);
    return TestHttpServer::reply(200, QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

// Service code 400 with a version and a link is the reply these tests treat as an offer of a newer
// version; the default link is an https link, which Yes opens.
TestHttpServer::Answer offer(const QString& version, const QString& link = QStringLiteral("https://downloads.example/p.dmg"))
{
    return serviceReply(400, version, link);
}

// The store of the version to skip: named by the product name with its blanks.
QVariant storedSkip()
{
    // The organisation and application names are passed explicitly rather than taken from the
    // application, so this reaches the store named with the blanks, which
    // firstConstructionReportsTheInstall notes is the update store.
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Brevalo"),
                    QStringLiteral("Brevalo Pressvane"));
    // An invalid QVariant means no version is being skipped; tests check this after No and Yes.
    return store.value(QStringLiteral("Ignore_version"));
}

void storeSkip(const QVariant& version)
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Brevalo"),
                    QStringLiteral("Brevalo Pressvane"));
    // An invalid version removes the key, which lets init start every test with nothing skipped.
    if (version.isValid())
        store.setValue(QStringLiteral("Ignore_version"), version);
    else
        store.remove(QStringLiteral("Ignore_version"));
    // The value is written out at once, so a QSettings opened afterwards by the front end sees it.
    store.sync();
}

// Any icon other than Question counts as a note; outcomes then checks separately that a note has
// the Information icon.
QString kindOf(const ShownBox& box)
{
    return box.icon == QMessageBox::Question ? QStringLiteral("question") : QStringLiteral("note");
}

} // namespace

// Drives QNetWorkProcess against a local HTTP server and records the message boxes it shows, the
// URLs it would open and the skipped version it stores.
class tst_UpdateCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void firstConstructionReportsTheInstall();
    void outcomes_data();
    void outcomes();
    void ignoreSkipsThatVersion();
    void skippedVersion_data();
    void skippedVersion();
    void yesOpensOnlyWebLinks_data();
    void yesOpensOnlyWebLinks();
    void versionShownAsItStands_data();
    void versionShownAsItStands();
    void incompleteOffers_data();
    void incompleteOffers();
    void longestVersionFitsTheScreen();
    void notesInTheInterfaceLanguage();
    void menuCheckIsExplicit();

private:
    // One check by a front end of its own; the boxes it showed, each answered with answer.
    QList<ShownBox> check(bool explicitCheck, QMessageBox::StandardButton answer);

    // Answers each path with whatever setAnswer last gave it, and keeps every request line in
    // order; it is started once, in initTestCase.
    TestHttpServer m_server;
    // Receives every URL handed to QDesktopServices for the schemes registered in initTestCase, so
    // nothing is really opened and each test can see what would have been.
    UrlRecorder m_urls;
};

void tst_UpdateCheck::initTestCase()
{
    // main has set this variable before re-executing the program. If it is unset the value is 0.
    const quint16 port = static_cast<quint16>(qEnvironmentVariableIntValue("PRESSVANE_TEST_SERVICE_PORT"));
    // Can fail if another process took the port between freePort closing its probe socket and this
    // start.
    QVERIFY2(m_server.start(port), "the chosen port was taken meanwhile");
    // The library takes its base address from PRESSVANE_SERVICE_BASE, so this confirms its
    // requests will reach this server.
    QCOMPARE(qEnvironmentVariable("PRESSVANE_SERVICE_BASE"), m_server.base());
    // Handlers are also registered for schemes that must never be opened, so a wrongly opened link
    // is recorded here instead of launching anything.
    for (const char* scheme : {"http", "https", "file", "javascript", "smb", "ftp"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &m_urls, "open");
    // Notes are parented to the main window (checked in outcomes), so it is shown before any
    // check.
    MainWindow::instance()->show();
}

void tst_UpdateCheck::init()
{
    // Each test starts with no recorded URLs, no skipped version, and the English texts the
    // constants expect.
    m_urls.opened.clear();
    storeSkip(QVariant());
    MultiLanguage::instance()->languageSwitch(1);
}

QList<ShownBox> tst_UpdateCheck::check(bool explicitCheck, QMessageBox::StandardButton answer)
{
    // A fresh front end per call keeps the explicit mode of one check from carrying over to the
    // next.
    QNetWorkProcess process(nullptr);
    if (explicitCheck)
        process.version_check_clicked();
    // The answerer exists before checkUpdate so it sees each box shown during that call; its list
    // is read once checkUpdate has returned.
    BoxAnswerer answerer(answer);
    process.checkUpdate();
    return answerer.boxes();
}

void tst_UpdateCheck::firstConstructionReportsTheInstall()
{
    // Gives the update path a plain current-version reply, so no offer can appear while the two
    // front ends exist.
    m_server.setAnswer(kUpdatePath, serviceReply(201));
    {
        QNetWorkProcess first(nullptr);
        QNetWorkProcess second(nullptr);
    }
    // Two constructions in one run must still send a single install report.
    QStringList installReports = m_server.requests().filter(kInstallPath);
    QCOMPARE(installReports.size(), 1); // the first run of this version only
    // Only the fixed part of the query is compared; the value of device_id is not checked.
    QVERIFY(installReports.first().contains(QStringLiteral("product_id=22&version=5.3.0&device_id=")));
    // The update store is named with the blanks; the language store keeps the name without them.
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Brevalo"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Brevalo Pressvane"));
}

void tst_UpdateCheck::outcomes_data()
{
    QTest::addColumn<TestHttpServer::Answer>("reply");
    QTest::addColumn<bool>("explicitCheck");
    // The kind column is "question", "note", or empty when no box is expected; title and text are
    // then also empty.
    QTest::addColumn<QString>("kind"); // empty: nothing shown
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    const QString update = QStringLiteral("Software Update");
    // The silent check shows a box only for an offer, while the explicit check shows one for every
    // outcome; the notes differ in title between "Software Update" and "Note".
    QTest::newRow("current version, silent: nothing") << serviceReply(201) << false << "" << "" << "";
    QTest::newRow("current version, explicit: the newest-version note")
        << serviceReply(201) << true << "note" << update << kNewest;
    QTest::newRow("newer version, silent: the question") << offer("5.4.0") << false << "question" << update
                                                         << question("5.4.0");
    QTest::newRow("newer version, explicit: the question") << offer("5.4.0") << true << "question" << update
                                                           << question("5.4.0");
    // An HTTP 403 and a service code 403 in a 200 reply both lead to the too-frequent note.
    QTest::newRow("HTTP 403, silent: nothing") << TestHttpServer::reply(403, "{}") << false << "" << "" << "";
    QTest::newRow("HTTP 403, explicit: too frequent")
        << TestHttpServer::reply(403, "{}") << true << "note" << update << kTooFrequent;
    QTest::newRow("service code 403, explicit: too frequent") << serviceReply(403) << true << "note" << update
                                                              << kTooFrequent;
    QTest::newRow("HTTP 500, silent: nothing") << TestHttpServer::reply(500, "{}") << false << "" << "" << "";
    QTest::newRow("HTTP 500, explicit: network note")
        << TestHttpServer::reply(500, "{}") << true << "note" << "Note" << kNetworkError;
    // Service code 200 is not a success here: like a non-JSON body, an offer without a version, or
    // no answer at all, it gives the network note.
    QTest::newRow("service code 200 with a message, explicit: network note")
        << serviceReply(200) << true << "note" << "Note" << kNetworkError;
    QTest::newRow("unknown service code, silent: nothing") << serviceReply(302) << false << "" << "" << "";
    QTest::newRow("reply that is no JSON, explicit: network note")
        << TestHttpServer::reply(200, "<html>") << true << "note" << "Note" << kNetworkError;
    // An offer that has a link but no version is still not shown to a silent check.
    QTest::newRow("offer without a version, silent: nothing")
        << serviceReply(400, QString(), QStringLiteral("https://downloads.example/p.dmg")) << false << "" << ""
        << "";
    QTest::newRow("offer without a version, explicit: network note")
        << serviceReply(400) << true << "note" << "Note" << kNetworkError;
    // silence() makes the server not answer, so this row exercises the front end's timeout.
    QTest::newRow("no answer in time, silent: nothing") << TestHttpServer::silence() << false << "" << "" << "";
    QTest::newRow("no answer in time, explicit: network note")
        << TestHttpServer::silence() << true << "note" << "Note" << kNetworkError;
}

void tst_UpdateCheck::outcomes()
{
    QFETCH(TestHttpServer::Answer, reply);
    QFETCH(bool, explicitCheck);
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(QString, text);
    m_server.setAnswer(kUpdatePath, reply);
    MessageCapture messages;

    const QList<ShownBox> boxes = check(explicitCheck, QMessageBox::No);

    // last() is used because the server keeps every request from earlier tests; the newest one
    // must carry product 22 and the running version.
    QVERIFY(m_server.requests().last().startsWith(kUpdatePath + QStringLiteral("?product_id=22&version=5.3.0")));
    // Exactly one result line is logged per check, whatever the outcome.
    QCOMPARE(messages.matching(QStringLiteral("checkUpdate resultCode:")).size(), 1);
    QCOMPARE(boxes.size(), kind.isEmpty() ? 0 : 1);
    if (kind.isEmpty())
        return;
    const ShownBox& box = boxes.first();
    QCOMPARE(kindOf(box), kind);
    QCOMPARE(box.title, title);
    QCOMPARE(box.text, text);
    // The question has no parent and offers Yes, No and Ignore; a note has the main window as
    // parent and offers only Ok.
    if (kind == QLatin1String("question")) {
        QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Ignore);
        QCOMPARE(box.parent, nullptr);
    } else {
        QCOMPARE(box.icon, QMessageBox::Information);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box.parent, MainWindow::instance());
    }
    // No answers the question without doing anything.
    QVERIFY(!storedSkip().isValid());
    QVERIFY(m_urls.opened.isEmpty());
}

void tst_UpdateCheck::ignoreSkipsThatVersion()
{
    m_server.setAnswer(kUpdatePath, offer("5.4.0"));
    // Ignore on the question stores the offered version as the one to skip and opens nothing.
    QCOMPARE(check(false, QMessageBox::Ignore).size(), 1);
    QCOMPARE(storedSkip(), QVariant(QStringLiteral("5.4.0")));
    QVERIFY(m_urls.opened.isEmpty());

    // The same version again: nothing, at start nor from the menu.
    QCOMPARE(check(false, QMessageBox::Ignore).size(), 0);
    QCOMPARE(check(true, QMessageBox::Ignore).size(), 0);

    // A newer one asks again; No keeps the skipped version.
    m_server.setAnswer(kUpdatePath, offer("5.5.0"));
    // 5.5.0 is newer than the skipped 5.4.0, so it is asked again; No leaves the stored value as
    // it was.
    const QList<ShownBox> boxes = check(false, QMessageBox::No);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, question("5.5.0"));
    QCOMPARE(storedSkip(), QVariant(QStringLiteral("5.4.0")));
}

void tst_UpdateCheck::skippedVersion_data()
{
    // The rows show the rules of the comparison. Components compare as numbers: 5.10.0 is after
    // 5.9.0 although it sorts before it as text. A missing component counts as zero, so 5.4 equals
    // 5.4.0. The running 5.3.0 plays no part, as the 5.1.0 row shows. A skipped value that is no
    // version never blocks an offer, and an offered name that is no version is blocked only by an
    // identical skipped value.
    QTest::addColumn<QString>("skipped");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<bool>("asked");

    QTest::newRow("5.10.0 after skipped 5.9.0: asked, by number") << "5.9.0" << "5.10.0" << true;
    QTest::newRow("5.9.0 before skipped 5.10.0: nothing") << "5.10.0" << "5.9.0" << false;
    QTest::newRow("the skipped version itself: nothing") << "5.4.0" << "5.4.0" << false;
    QTest::newRow("5.4 is 5.4.0: nothing") << "5.4.0" << "5.4" << false;
    QTest::newRow("5.4.1 after 5.4.0: asked") << "5.4.0" << "5.4.1" << true;
    QTest::newRow("6.0.0 after 5.99.99: asked") << "5.99.99" << "6.0.0" << true;
    QTest::newRow("older than the running version but newer than skipped: asked") << "5.0.0" << "5.1.0" << true;
    QTest::newRow("skipped value that is no version: asked") << "later" << "5.4.0" << true;
    QTest::newRow("offered name that is no version, skipped before: nothing") << "beta" << "beta" << false;
    QTest::newRow("offered name that is no version, another skipped: asked") << "5.4.0" << "beta" << true;
}

void tst_UpdateCheck::skippedVersion()
{
    QFETCH(QString, skipped);
    QFETCH(QString, offered);
    QFETCH(bool, asked);
    // The static comparison is checked directly, then through the whole path of stored skip,
    // service reply and check.
    QCOMPARE(QNetWorkProcess::offerNewerThanSkipped(offered, skipped), asked);

    storeSkip(skipped);
    m_server.setAnswer(kUpdatePath, offer(offered));
    // No is the answer, so the stored skip stays as set for the next row.
    QCOMPARE(check(false, QMessageBox::No).size(), asked ? 1 : 0);
}

void tst_UpdateCheck::yesOpensOnlyWebLinks_data()
{
    // Only http and https links that have a host are opened. The scheme is accepted in capitals
    // and opened in lower case, surrounding blanks are trimmed, and a blank in the path is opened
    // as %20.
    QTest::addColumn<QString>("link");
    QTest::addColumn<QList<QUrl>>("opened");

    const QString https = QStringLiteral("https://downloads.example/pressvane/5.4.0/Pressvane.dmg");
    QTest::newRow("https link: opened") << https << QList<QUrl>{QUrl(https)};
    QTest::newRow("blank in the path: opened, as %20")
        << "https://downloads.example/Pressvane 5.4.0.dmg"
        << QList<QUrl>{QUrl::fromEncoded("https://downloads.example/Pressvane%205.4.0.dmg", QUrl::StrictMode)};
    QTest::newRow("blanks around the link: opened") << " " + https + "\n" << QList<QUrl>{QUrl(https)};
    QTest::newRow("http link: opened") << "http://downloads.example/p.dmg"
                                       << QList<QUrl>{QUrl("http://downloads.example/p.dmg")};
    QTest::newRow("scheme in capitals: opened") << "HTTPS://downloads.example/p.dmg"
                                                << QList<QUrl>{QUrl("https://downloads.example/p.dmg")};
    QTest::newRow("local file: ignored") << "file:///usr/bin/xterm" << QList<QUrl>();
    QTest::newRow("script: ignored") << "javascript:alert(1)" << QList<QUrl>();
    QTest::newRow("file share: ignored") << "smb://server/share/p.dmg" << QList<QUrl>();
    QTest::newRow("ftp: ignored") << "ftp://downloads.example/p.dmg" << QList<QUrl>();
    QTest::newRow("relative path: ignored") << "downloads/p.dmg" << QList<QUrl>();
    QTest::newRow("web scheme without a host: ignored") << "https:///p.dmg" << QList<QUrl>();
    QTest::newRow("empty link: ignored") << "" << QList<QUrl>();
}

void tst_UpdateCheck::yesOpensOnlyWebLinks()
{
    QFETCH(QString, link);
    QFETCH(QList<QUrl>, opened);
    m_server.setAnswer(kUpdatePath, offer("5.4.0", link));
    MessageCapture messages;

    QCOMPARE(check(false, QMessageBox::Yes).size(), 1);
    QCOMPARE(m_urls.opened, opened);
    // A link that is not opened leaves exactly one log line containing "not opened"; an opened
    // link leaves none.
    QCOMPARE(messages.matching(QStringLiteral("not opened")).size(), opened.isEmpty() ? 1 : 0);
    // Yes stores no skipped version, even when the link is refused.
    QVERIFY(!storedSkip().isValid());
}

void tst_UpdateCheck::versionShownAsItStands_data()
{
    QTest::addColumn<QString>("version");
    // The markup row must appear as literal text, and the placeholder row must keep its %1 %2 %3
    // literally after the version is put into the question.
    QTest::newRow("markup") << "<b>9.0.0</b><img src=\"file:///tmp/x.png\">";
    QTest::newRow("placeholders") << "9.0.0 %1 %2 %3";
}

// The version comes from the network: shown as plain text, its placeholders left alone.
void tst_UpdateCheck::versionShownAsItStands()
{
    QFETCH(QString, version);
    m_server.setAnswer(kUpdatePath, offer(version));
    const QList<ShownBox> boxes = check(false, QMessageBox::No);
    QCOMPARE(boxes.size(), 1);
    // Plain text keeps markup in a version from being rendered, including the image reference.
    QCOMPARE(boxes.first().textFormat, Qt::PlainText);
    QCOMPARE(boxes.first().text, question(version));
}

void tst_UpdateCheck::incompleteOffers_data()
{
    QTest::addColumn<QString>("version");
    // 65 characters is one more than the 64 that longestVersionFitsTheScreen still shows. The
    // 100,000-character row starts with a valid version, so the length alone makes it incomplete;
    // the last row follows a version with a run of line breaks.
    QTest::newRow("no version") << QString();
    QTest::newRow("65 characters") << QString(65, QLatin1Char('5'));
    QTest::newRow("100,000 characters") << QStringLiteral("5.4.0 ") + QString(100000 - 6, QLatin1Char('W'));
    QTest::newRow("line breaks") << QStringLiteral("5.4.0\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n");
}

// An offer whose version cannot be shown is incomplete: no question, nothing stored, a warning
// that says where it was noticed; a check from the menu reports the failed check.
void tst_UpdateCheck::incompleteOffers()
{
    QFETCH(QString, version);
    m_server.setAnswer(kUpdatePath, offer(version));
    MessageCapture messages;

    // Ignore is the answer given, so this also shows that an incomplete offer can store nothing.
    QCOMPARE(check(false, QMessageBox::Ignore).size(), 0);
    const QStringList warnings = messages.matching(QStringLiteral("Update offer without a usable version"));
    QCOMPARE(warnings.size(), 1);
    // The warning starts with the source path and the function name, which is how it tells where
    // it was noticed.
    QVERIFY2(warnings.first().startsWith(QStringLiteral("../../../src/QNetWorkProcess.cpp checkUpdate ")),
             qPrintable(warnings.first()));
    // Under 200 characters even for the 100,000-character row, so the version is not written out
    // in full.
    QVERIFY(warnings.first().size() < 200);

    const QList<ShownBox> boxes = check(true, QMessageBox::Ignore);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, kNetworkError);
    QVERIFY(!storedSkip().isValid());
    QVERIFY(m_urls.opened.isEmpty());
}

// The longest version that is shown keeps the question on the screen, and Ignore stores it as
// shown.
void tst_UpdateCheck::longestVersionFitsTheScreen()
{
    // "5.4.0-" is 6 characters and 58 more make 64, the longest version shown; a 65-character one
    // is refused in incompleteOffers.
    const QString version = QStringLiteral("5.4.0-") + QString(58, QLatin1Char('W'));
    QCOMPARE(version.size(), 64);
    m_server.setAnswer(kUpdatePath, offer(version));

    const QList<ShownBox> boxes = check(false, QMessageBox::Ignore);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, question(version));
    // The box records the screen it appeared on; an empty rectangle would make the size comparison
    // below meaningless.
    QVERIFY(!boxes.first().screen.isEmpty());
    const QSize size = boxes.first().size;
    QVERIFY2(size.width() <= boxes.first().screen.width() && size.height() <= boxes.first().screen.height(),
             qPrintable(QStringLiteral("%1x%2 on %3x%4")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(boxes.first().screen.width())
                            .arg(boxes.first().screen.height())));
    // Ignore stores the version exactly as it appeared in the question.
    QCOMPARE(storedSkip(), QVariant(version));
}

void tst_UpdateCheck::notesInTheInterfaceLanguage()
{
    // Language 6 gives the Spanish texts compared below; init switches back to 1 before the next
    // test.
    MultiLanguage::instance()->languageSwitch(6);
    m_server.setAnswer(kUpdatePath, serviceReply(201));
    QList<ShownBox> boxes = check(true, QMessageBox::Ok);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().title, QStringLiteral("Actualización de software"));
    QCOMPARE(boxes.first().text, QStringLiteral("Brevalo Pressvane 5.3.0 es la versión más reciente disponible."));

    // A 502 reply is handled like the 500 rows in outcomes: the network note, here in Spanish.
    m_server.setAnswer(kUpdatePath, TestHttpServer::reply(502, "{}"));
    boxes = check(true, QMessageBox::Ok);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().title, QStringLiteral("Aviso"));
    QCOMPARE(boxes.first().text, QStringLiteral("Error de red. Compruebe su conexión."));

    m_server.setAnswer(kUpdatePath, offer("5.4.0"));
    boxes = check(false, QMessageBox::No);
    QCOMPARE(boxes.size(), 1);
    // Only the start of the question is compared, up to and including the offered version.
    QVERIFY(boxes.first().text.startsWith(QStringLiteral("¡Hay una nueva versión de Brevalo Pressvane disponible! \r\n"
                                                         "Brevalo Pressvane 5.4.0 ya está disponible")));
}

// The singleton: silent at start, explicit once the menu has asked, and from then on.
void tst_UpdateCheck::menuCheckIsExplicit()
{
    m_server.setAnswer(kUpdatePath, serviceReply(201));
    {
        BoxAnswerer answerer(QMessageBox::Ok);
        // The shared instance is silent at first, so a current-version reply shows no box.
        QNetWorkProcess::shareInstance(nullptr)->checkUpdate();
        QCOMPARE(answerer.boxes().size(), 0);
    }

    AppMenu menus(nullptr);
    QMenu* application = menus.createDefaultMenu();
    // The check item is the last action of the default application menu, and its data is 5.
    QAction* checkForUpdates = application->actions().last();
    QCOMPARE(checkForUpdates->data().toInt(), 5);
    {
        BoxAnswerer answerer(QMessageBox::Ok);
        // Triggering the item makes the shared instance's check explicit, so the current-version
        // reply now shows the newest-version note.
        checkForUpdates->trigger();
        QCOMPARE(answerer.boxes().size(), 1);
        QCOMPARE(answerer.boxes().first().text, kNewest);
    }
    {
        BoxAnswerer answerer(QMessageBox::Ok);
        // The same shared instance, called directly as at start, stays explicit after the menu has
        // used it.
        QNetWorkProcess::shareInstance(nullptr)->checkUpdate();
        QCOMPARE(answerer.boxes().size(), 1);
    }
}

// The library reads the service's address once, when it is loaded. So the test program picks a
// free port first and starts again with the address in its environment; the server then
// listens on that port.
namespace {

// Binds a socket to port 0 on the loopback address so the system picks a free port, reads that
// port with getsockname, and closes the socket. It returns 0 if any step fails, which main
// reports. The port is free only when probed: initTestCase checks that it can still be taken.
quint16 freePort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    if (probe < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    quint16 port = 0;
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0
        && ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(probe);
    return port;
}

} // namespace

int main(int argc, char** argv)
{
    // The first run finds the variable unset: it picks a port, puts the port and the service's
    // base address into the environment, and replaces itself with the same program and arguments.
    // The second run finds the variable set and runs the tests.
    if (qEnvironmentVariableIsEmpty("PRESSVANE_TEST_SERVICE_PORT")) {
        const quint16 port = freePort();
        if (port == 0) {
            std::perror("no free port on 127.0.0.1");
            return 1;
        }
        qputenv("PRESSVANE_TEST_SERVICE_PORT", QByteArray::number(port));
        qputenv("PRESSVANE_SERVICE_BASE", "http://127.0.0.1:" + QByteArray::number(port));
        ::execv("/proc/self/exe", argv);
        std::perror("execv");
        return 1;
    }
    QApplication app(argc, argv);
    tst_UpdateCheck test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_UpdateCheck.moc"
