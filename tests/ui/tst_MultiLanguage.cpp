// Switching the interface language: both catalogues load, texts and Qt's standard buttons
// change, English empties both translators, every switch is announced, links gain their segment.

#include "MultiLanguage.h"
#include "RegistryTool.h"

#include "ProductConstants.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

namespace {

// One text of each context the catalogues hold.
struct Sample
{
    // Context as passed to QCoreApplication::translate. source is the English text, which also
    // serves as the expected result when no catalogue is loaded.
    const char* context;
    const char* source;
};

// Order matters: switchTranslates_data lists each language's translations index by index against
// this array, so adding or moving a sample means editing every row there as well.
const Sample kSamples[] = {
    {"AppMenu", "Check for Updates"},
    {"CompressSettingWidget", "Apply to all"},
    {"EnterPassword", "Incorrect Password"},
    {"FileItemWidget", "%1 Pages"},
    {"GLanguage", "Requests are too frequent, please try again later."},
    {"MainWindow", "Output Folder"},
    {"QAbout", "More Info"},
    {"QNetWorkProcess", "Software Update"},
};

// A real QMessageBox takes its Yes text through Qt's own catalogue, the way a user's dialogs do,
// rather than through a direct translate call.
QString yesButtonText()
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("title"), QStringLiteral("text"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ignore);
    return box.button(QMessageBox::Yes)->text();
}

// English means that every sample maps to its own source text and that Qt's "&Yes" is
// untranslated, both when asked for directly and as shown on a dialog button. So neither the
// program's catalogue nor Qt's may still be installed.
void expectEnglish()
{
    for (const Sample& sample : kSamples)
        QCOMPARE(QCoreApplication::translate(sample.context, sample.source), QString::fromUtf8(sample.source));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
    QCOMPARE(yesButtonText(), QStringLiteral("&Yes"));
}

} // namespace

// Every test uses the one MultiLanguage instance, so language state carries from one test function
// to the next. Each test that changes the language returns to English before it ends.
class tst_MultiLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startsInEnglish();
    void qtCataloguesLoadWithTheFilesTheyName_data();
    void qtCataloguesLoadWithTheFilesTheyName();
    void switchTranslates_data();
    void switchTranslates();
    void otherNumbersEmptyBothTranslators_data();
    void otherNumbersEmptyBothTranslators();
    void englishIgnoresCatalogueFileInWorkingFolder();
    void everySwitchIsAnnounced();
    void switchStoresNothing();
    void initAppLanguageAppliesStoredLanguage_data();
    void initAppLanguageAppliesStoredLanguage();
    void multilingualLink_data();
    void multilingualLink();
};

void tst_MultiLanguage::initTestCase()
{
    // The first call to instance() creates the object, and the static m_instance, read directly
    // here, must hold that same pointer.
    QVERIFY(MultiLanguage::instance() != nullptr);
    QCOMPARE(MultiLanguage::m_instance, MultiLanguage::instance());
}

void tst_MultiLanguage::startsInEnglish()
{
    // Runs before any switch, so it shows that creating the instance installs no translation.
    expectEnglish();
}

void tst_MultiLanguage::qtCataloguesLoadWithTheFilesTheyName_data()
{
    QTest::addColumn<QString>("code");
    for (const char* code : {"fr", "pt", "it", "de", "es", "ja"})
        QTest::newRow(code) << QString::fromLatin1(code);
}

// qt_<code>.qm only names the catalogues that hold Qt's texts; it loads when all of them are
// there beside it.
void tst_MultiLanguage::qtCataloguesLoadWithTheFilesTheyName()
{
    QFETCH(QString, code);
    QTranslator qt;
    // A load can succeed and still find nothing to translate with, hence the check that Qt's Yes
    // text comes back non-empty.
    QVERIFY(qt.load(QStringLiteral(":/translations/language/qt_%1.qm").arg(code)));
    QVERIFY(!qt.translate("QPlatformTheme", "&Yes").isEmpty());
    QTranslator program;
    // The program's own catalogue for the same code has to load from the resources too, since a
    // switch changes both program texts and Qt's buttons.
    QVERIFY(program.load(QStringLiteral(":/translations/language/Translation_%1.qm").arg(code)));
}

void tst_MultiLanguage::switchTranslates_data()
{
    // The language number passed to languageSwitch; 2 to 7 stand for the languages named in the
    // row names.
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("expected"); // the samples' translations, in kSamples order
    QTest::addColumn<QString>("yesButton");

    QTest::newRow("2 French") << 2
                              << QStringList{"Rechercher des mises à jour", "Appliquer à tous", "Mot de passe incorrect",
                                             QStringLiteral("Pages\u00a0: %1"), // no break before the colon
                                             "Trop de requêtes, veuillez réessayer plus tard.",
                                             "Dossier de sortie", "En savoir plus", "Mise à jour du logiciel"}
                              << "&Oui";
    QTest::newRow("3 Portuguese") << 3
                                  << QStringList{"Verificar atualizações", "Aplicar a todos", "Senha incorreta",
                                                 "Páginas: %1", "Muitas solicitações. Tente novamente mais tarde.",
                                                 "Pasta de saída", "Saiba mais", "Atualização de software"}
                                  << "&Sim";
    QTest::newRow("4 Italian") << 4
                               << QStringList{"Verifica aggiornamenti", "Applica a tutti", "Password errata",
                                              "Pagine: %1", "Troppe richieste, riprova più tardi.",
                                              "Cartella di output", "Scopri di più", "Aggiornamento software"}
                               << "&Sì";
    QTest::newRow("5 German") << 5
                              << QStringList{"Nach Aktualisierungen suchen", "Auf alle anwenden", "Falsches Kennwort",
                                             "Seiten: %1", "Zu viele Anfragen. Bitte versuchen Sie es später erneut.",
                                             "Ausgabeordner", "Mehr erfahren", "Softwareaktualisierung"}
                              << "&Ja";
    QTest::newRow("6 Spanish") << 6
                               << QStringList{"Buscar actualizaciones", "Aplicar a todos", "Contraseña incorrecta",
                                              "Páginas: %1", "Demasiadas solicitudes. Vuelva a intentarlo más tarde.",
                                              "Carpeta de salida", "Saber más", "Actualización de software"}
                               << "&Sí";
    // Japanese puts the mnemonic after the word, as (&Y), so that row's button text differs in
    // form as well as in words.
    QTest::newRow("7 Japanese") << 7
                                << QStringList{"アップデートを確認", "すべてに適用", "パスワードが正しくありません",
                                               "ページ数：%1", "リクエストが多すぎます。しばらくしてからもう一度お試しください。",
                                               "出力フォルダー", "詳細情報", "ソフトウェア・アップデート"}
                                << "はい(&Y)";
}

void tst_MultiLanguage::switchTranslates()
{
    QFETCH(int, language);
    QFETCH(QStringList, expected);
    QFETCH(QString, yesButton);

    MultiLanguage::instance()->languageSwitch(language);
    // Compares by position: expected.at(i) belongs to kSamples[i].
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(QCoreApplication::translate(kSamples[i].context, kSamples[i].source), expected.at(i));
    QCOMPARE(yesButtonText(), yesButton);

    // Switching to 1 has to undo everything, and it also leaves English for the next row and the
    // next test.
    MultiLanguage::instance()->languageSwitch(1);
    expectEnglish();
}

void tst_MultiLanguage::otherNumbersEmptyBothTranslators_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("0") << 0;
    QTest::newRow("negative") << -1;
    QTest::newRow("8") << 8;
    QTest::newRow("large") << 1000;
}

void tst_MultiLanguage::otherNumbersEmptyBothTranslators()
{
    QFETCH(int, language);
    // Starts from German so that the check means something: any number outside 1 to 7, here 0, -1,
    // 8 or 1000, must empty both translators rather than leave German in place.
    MultiLanguage::instance()->languageSwitch(5);
    QCOMPARE(yesButtonText(), QStringLiteral("&Ja"));
    MultiLanguage::instance()->languageSwitch(language);
    expectEnglish();
}

// English loads no file at all: a catalogue named ".qm" in the working folder stays unread.
void tst_MultiLanguage::englishIgnoresCatalogueFileInWorkingFolder()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // A genuine German catalogue is placed there, so if switching to English loaded this file, the
    // samples would come out German and expectEnglish would fail.
    QVERIFY(QFile::copy(QStringLiteral(":/translations/language/Translation_de.qm"), folder.filePath(QStringLiteral(".qm"))));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    // Spanish first, so the switch to English has catalogues to remove.
    MultiLanguage::instance()->languageSwitch(6);
    MultiLanguage::instance()->languageSwitch(1);
    // Restored before the checks, because a failing QCOMPARE returns from the function and would
    // leave the process inside a folder that QTemporaryDir then deletes.
    QDir::setCurrent(previous);
    expectEnglish();
}

void tst_MultiLanguage::everySwitchIsAnnounced()
{
    QSignalSpy spy(MultiLanguage::instance(), &MultiLanguage::languageChanged);
    // 5, 1 and 0 each repeat: switching to the language already in use still emits
    // languageChanged, and 0 counts like any other number, so the count rises by exactly one per
    // call.
    const QList<int> switches = {5, 5, 1, 1, 7, 0, 0};
    for (int i = 0; i < switches.size(); ++i) {
        MultiLanguage::instance()->languageSwitch(switches.at(i));
        QCOMPARE(spy.count(), i + 1);
    }
    // Receivers run inside the switch and find the new catalogues already loaded.
    QString seen;
    // receiver is only a context object: the connection ends when it is destroyed at the end of
    // the function, so the lambda that holds a reference to seen cannot run after seen is gone.
    QObject receiver;
    connect(MultiLanguage::instance(), &MultiLanguage::languageChanged, &receiver,
            [&seen] { seen = QCoreApplication::translate("MainWindow", "Compress"); });
    MultiLanguage::instance()->languageSwitch(4);
    QCOMPARE(seen, QStringLiteral("Comprimi"));
    MultiLanguage::instance()->languageSwitch(1);
    QCOMPARE(seen, QStringLiteral("Compress"));
}

void tst_MultiLanguage::switchStoresNothing()
{
    // Stores French, switches to Japanese and expects French still stored: languageSwitch must not
    // write the stored number.
    RegistryTool::instance()->setLanguageVal(2);
    MultiLanguage::instance()->languageSwitch(7);
    QCOMPARE(RegistryTool::instance()->getLanguageVal(), 2);
    MultiLanguage::instance()->languageSwitch(1);
}

void tst_MultiLanguage::initAppLanguageAppliesStoredLanguage_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("compress");
    QTest::newRow("German stored") << 5 << "Komprimieren";
    QTest::newRow("Japanese stored") << 7 << "圧縮";
    QTest::newRow("English stored") << 1 << "Compress";
    // 9 is not a known language number and has to fall back to English, just as languageSwitch
    // does.
    QTest::newRow("unknown number stored") << 9 << "Compress";
}

void tst_MultiLanguage::initAppLanguageAppliesStoredLanguage()
{
    QFETCH(int, stored);
    QFETCH(QString, compress);
    RegistryTool::instance()->setLanguageVal(stored);
    // Switching to Spanish first makes every row change the language. The spy is created
    // afterwards, so only initAppLanguage's own announcement is counted, and exactly one is
    // expected.
    MultiLanguage::instance()->languageSwitch(6);
    QSignalSpy spy(MultiLanguage::instance(), &MultiLanguage::languageChanged);
    MultiLanguage::instance()->initAppLanguage();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(QCoreApplication::translate("MainWindow", "Compress"), compress);
    MultiLanguage::instance()->languageSwitch(1);
}

void tst_MultiLanguage::multilingualLink_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("expected");

    const QString host = QStringLiteral("https://" PRESSVANE_WEB_HOST);
    QTest::newRow("1 English unchanged") << 1 << g_link_product << g_link_product;
    QTest::newRow("2 French") << 2 << g_link_product << host + "/fr/pressvane/";
    QTest::newRow("3 Portuguese") << 3 << g_link_product << host + "/pt/pressvane/";
    QTest::newRow("4 Italian") << 4 << g_link_product << host + "/it/pressvane/";
    QTest::newRow("5 German") << 5 << g_link_product << host + "/de/pressvane/";
    QTest::newRow("6 Spanish") << 6 << g_link_product << host + "/es/pressvane/";
    // Japanese gets the segment jp, not its catalogue code ja.
    QTest::newRow("7 Japanese uses jp") << 7 << g_link_product << host + "/jp/pressvane/";
    QTest::newRow("0 unchanged") << 0 << g_link_product << g_link_product;
    QTest::newRow("8 unchanged") << 8 << g_link_product << g_link_product;
    QTest::newRow("negative unchanged") << -2 << g_link_product << g_link_product;
    // The language segment goes straight after the host, in front of the path the link already
    // has, even for a page at the root.
    QTest::newRow("page at the host's root") << 5 << g_link_support << host + "/de/support.html";
    // Port, query and fragment stay as they are, and a slash inside the query is not mistaken for
    // the start of the path.
    QTest::newRow("port and query") << 2 << "https://example.org:8443/a/b.html?x=/y#z"
                                    << "https://example.org:8443/fr/a/b.html?x=/y#z";
    // With no path at all, the segment is added together with a trailing slash.
    QTest::newRow("host without path") << 7 << "https://example.org" << "https://example.org/jp/";
    // A query right after the host gets the segment and its slash in front of the question mark.
    QTest::newRow("query right after host") << 3 << "https://example.org?p=/q" << "https://example.org/pt/?p=/q";
}

void tst_MultiLanguage::multilingualLink()
{
    QFETCH(int, stored);
    QFETCH(QString, link);
    QFETCH(QString, expected);
    // The link follows the stored number, not the loaded catalogues, so rows only set
    // RegistryTool's value and never switch the language.
    RegistryTool::instance()->setLanguageVal(stored);
    QCOMPARE(MultiLanguage::instance()->multilingualLink(link), expected);
}

QTEST_MAIN(tst_MultiLanguage)
#include "tst_MultiLanguage.moc"
