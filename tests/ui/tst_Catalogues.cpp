// The program's translation catalogues: every text the windows show is there, translated in all
// six languages with the source's placeholders, in the words a desktop program uses in each.

#include "TsCatalogue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

namespace {

// The six language codes that the per-language rows iterate over. Each code needs a compiled
// ":/translations/language/Translation_<code>.qm" resource and an editable .ts file under the
// source tree, because different tests read each of the two forms.
const QStringList kCodes = {QStringLiteral("fr"), QStringLiteral("pt"), QStringLiteral("it"),
                            QStringLiteral("de"), QStringLiteral("es"), QStringLiteral("ja")};

// Builds the path of a language's editable .ts catalogue in the source tree. For example, "de"
// gives "<source dir>/translations/language/Translation_de.ts". PRESSVANE_SOURCE_DIR must expand
// to a string literal, because it is joined to the literal at compile time.
QString catalogueSource(const QString& code)
{
    return QStringLiteral(PRESSVANE_SOURCE_DIR "/translations/language/Translation_%1.ts").arg(code);
}

// The texts the windows show, by translation context (the class that shows them).
const char* const kNewVersionQuestion = "A new version of %1 is available! \r\n"
                                        "%1 %2 is now available---you have %3. Would you like to download it now?";

// One catalogue key: the translation context and the English source. Both are raw UTF-8 pointers
// that go unchanged to QTranslator::translate, so a mismatch of even one character finds no entry.
struct Text
{
    const char* context;
    const char* source;
};

// shownTextsAreTranslated checks every entry in all six languages. Adding a row here means each
// catalogue must carry a translation with the same placeholders. The new-version question holds a
// "\r\n" pair, so each of its translations must keep that pair too.
const Text kShownTexts[] = {
    {"AppMenu", "Help"}, {"AppMenu", "File"}, {"AppMenu", "Language"}, {"AppMenu", "User Guide"},
    {"AppMenu", "Product FAQ"}, {"AppMenu", "Feedback and Support"}, {"AppMenu", "Show Log in File Manager"},
    {"AppMenu", "Add Files..."}, {"AppMenu", "Clear All"},
    {"AppMenu", "Select All"}, {"AppMenu", "Close"}, {"AppMenu", "Check for Updates"}, {"AppMenu", "About"},
    {"CompressSettingWidget", "Compress Setting"}, {"CompressSettingWidget", "Apply to all"},
    {"CompressSettingWidget", "Cancel"}, {"CompressSettingWidget", "OK"},
    {"CompressSettingWidget", "Small File Size"}, {"CompressSettingWidget", "High compression, low quality."},
    {"CompressSettingWidget", "Medium File Size"}, {"CompressSettingWidget", "Medium compression, medium quality."},
    {"CompressSettingWidget", "Large File Size"}, {"CompressSettingWidget", "Low compression, high quality."},
    {"CompressSettingWidget", "Custom"}, {"CompressSettingWidget", "Small Size"}, {"CompressSettingWidget", "Large Size"},
    {"EnterPassword", "Password"}, {"EnterPassword", "Cancel"}, {"EnterPassword", "OK"},
    {"EnterPassword", "Print password"}, {"EnterPassword", "Open password"}, {"EnterPassword", "Incorrect Password"},
    {"FileItemWidget", "Form"}, {"FileItemWidget", "name"}, {"FileItemWidget", "size"}, {"FileItemWidget", "pages"},
    {"FileItemWidget", "%1 Pages"},
    {"GLanguage", "Error network, please check your connection!"}, {"GLanguage", "The program gets crashed."},
    {"GLanguage", "Please send the crash report to the developer. (%1)"},
    {"GLanguage", "is currently the newest version available."},
    {"GLanguage", "Requests are too frequent, please try again later."},
    {"MainWindow", "Brevalo Title"}, {"MainWindow", "Add Files"}, {"MainWindow", "Delete"}, {"MainWindow", "Clear"},
    {"MainWindow", "To get started, please drag and drop files here or add them by clicking + button."},
    {"MainWindow", "Output Folder"}, {"MainWindow", "Compress"}, {"MainWindow", "Select Files"},
    {"MainWindow", "Select output folder"},
    {"QAbout", "About"}, {"QAbout", "More Info"}, {"QAbout", "Version %1"}, {"QAbout", "Version 2.0.0"},
    {"QAbout", "Brevalo Pressvane"},
    {"QNetWorkProcess", "Software Update"}, {"QNetWorkProcess", "Note"}, {"QNetWorkProcess", kNewVersionQuestion},
    // Not shown by this build; kept for the builds whose file manager has these names.
    {"AppMenu", "Show Log in Finder"}, {"AppMenu", "Show Log in Explorer"},
};

// Loads a new translator on every call, so each lookup reads the compiled resource again. A failed
// load returns a marker naming the code, so the compare that follows shows which catalogue was
// absent. An entry missing from a catalogue that did load comes back as the empty string that
// QTranslator gives for unknown keys.
QString translated(const QString& code, const char* context, const char* source)
{
    QTranslator translator;
    if (!translator.load(QStringLiteral(":/translations/language/Translation_%1.qm").arg(code)))
        return QStringLiteral("(no catalogue %1)").arg(code);
    return translator.translate(context, source);
}

// Texts whose translation may equal the source in some language ("OK", the product name ...);
// every other text must read differently once translated.
bool mayStayAsSource(const QString& source)
{
    // The list is built once and matched by whole, case-sensitive string. "Version %1" is here
    // because French and German keep it unchanged, as the rows of aboutTranslations expect.
    static const QStringList same = {QStringLiteral("OK"), QStringLiteral("Brevalo Pressvane"),
                                     QStringLiteral("File"), QStringLiteral("Password"),
                                     QStringLiteral("pages"), QStringLiteral("Version %1"),
                                     QStringLiteral("Version 2.0.0")};
    return same.contains(source);
}

// A class with exactly two tr() calls. The raw string writes "\r\n" as escape sequences into the
// generated .cpp, so lupdate reads a real carriage return and line feed inside the second literal.
// checkFindsFaults relies on this to test that the carriage return stays part of the key.
QString sampleSource()
{
    return QStringLiteral(R"(#include <QObject>
class Sample : public QObject
{
    Q_OBJECT
public:
    void texts()
    {
        tr("Hello %1");
        tr("Line one \r\nline two");
    }
};
)");
}

// The form has one translatable window title and a label whose text is empty. The empty string
// yields no message, so the form adds exactly one text to the three that checkFindsFaults counts.
QString sampleForm()
{
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>SampleForm</class>
 <widget class="QWidget" name="SampleForm">
  <property name="windowTitle"><string>Form title</string></property>
  <widget class="QLabel" name="empty"><property name="text"><string/></property></widget>
 </widget>
</ui>
)");
}

// Builds one <context> block around one message, so two messages of one context become two blocks.
// The arguments go in unescaped, so callers pass text that is already valid XML, such as a byte
// element.
QString message(const QString& context, const QString& source, const QString& translation, const QString& type = {})
{
    // With a type of "unfinished" the element becomes <translation type="unfinished">. Without a
    // type the translation counts as finished.
    const QString typeAttribute = type.isEmpty() ? QString() : QStringLiteral(" type=\"%1\"").arg(type);
    // The four-argument arg() replaces %1 to %4 in a single pass. A "%1" inside the inserted
    // source, as in "Hello %1", is therefore not replaced again.
    return QStringLiteral("<context><name>%1</name><message><source>%2</source><translation%3>%4</translation>"
                          "</message></context>\n")
        .arg(context, source, typeAttribute, translation);
}

} // namespace

// Each slot that has a _data partner runs once per row of that table, fetching the row's columns
// with QFETCH.
class tst_Catalogues : public QObject
{
    Q_OBJECT

private slots:
    void shownTextsAreTranslated_data();
    void shownTextsAreTranslated();
    void frenchKeepsItsExtraMenuText();
    void aboutTranslations_data();
    void aboutTranslations();
    void aboutTitleIsItsMenuItem_data();
    void aboutTitleIsItsMenuItem();
    void catalogueLanguages_data();
    void catalogueLanguages();
    void listRemovalTexts_data();
    void listRemovalTexts();
    void pageCount_data();
    void pageCount();
    void wordedTexts_data();
    void wordedTexts();
    void programSourcesAreTranslated();
    void checkFindsFaults_data();
    void checkFindsFaults();
};

void tst_Catalogues::shownTextsAreTranslated_data()
{
    QTest::addColumn<QString>("code");
    // Rows are named by language code, so a failure report names the language.
    for (const QString& code : kCodes)
        QTest::newRow(qPrintable(code)) << code;
}

// Checks the compiled catalogues that the program carries, text by text.
void tst_Catalogues::shownTextsAreTranslated()
{
    QFETCH(QString, code);
    QTranslator translator;
    // Loads from the resource, so this checks the catalogue compiled into the binary rather than
    // the .ts source.
    QVERIFY(translator.load(QStringLiteral(":/translations/language/Translation_%1.qm").arg(code)));

    // Gathers every fault before failing, so one run lists all bad texts of a language instead of
    // stopping at the first.
    QStringList problems;
    for (const Text& text : kShownTexts) {
        const QString source = QString::fromUtf8(text.source);
        const QString translation = translator.translate(text.context, text.source);
        const QString where = QStringLiteral("[%1] \"%2\"").arg(QLatin1String(text.context), source);
        // The checks are tried in order and at most one is reported per text: missing, then
        // placeholder mismatch, then unchanged English, then lost line break. For example, a
        // French "Version %1" passes the third check only because mayStayAsSource lists it.
        if (translation.isEmpty())
            problems << where + QStringLiteral(" is not translated");
        else if (placeholdersOf(translation) != placeholdersOf(source))
            problems << where + QStringLiteral(" loses or adds a placeholder: ") + translation;
        else if (translation == source && !mayStayAsSource(source))
            problems << where + QStringLiteral(" reads as the English source");
        else if (source.contains(QStringLiteral("\r\n")) && !translation.contains(QStringLiteral("\r\n")))
            problems << where + QStringLiteral(" loses its line break");
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void tst_Catalogues::frenchKeepsItsExtraMenuText()
{
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/language/Translation_fr.qm")));
    // Translates first and then fills %1. This checks both the wording and that the placeholder
    // sits where the product name belongs.
    QCOMPARE(french.translate("AppMenu", "About %1").arg(QStringLiteral("Brevalo Pressvane")),
             QStringLiteral("À propos de Brevalo Pressvane"));
}

void tst_Catalogues::aboutTranslations_data()
{
    QTest::addColumn<QString>("code");
    // The order is fixed, because aboutTranslations reads the expected texts by index 0, 1 and 2.
    QTest::addColumn<QStringList>("expected"); // "About", "More Info", "Version %1"

    QTest::newRow("French") << "fr" << QStringList{"À propos", "En savoir plus", "Version %1"};
    QTest::newRow("Portuguese") << "pt" << QStringList{"Sobre", "Saiba mais", "Versão %1"};
    QTest::newRow("Italian") << "it" << QStringList{"Informazioni", "Scopri di più", "Versione %1"};
    QTest::newRow("German") << "de" << QStringList{"Über", "Mehr erfahren", "Version %1"};
    QTest::newRow("Spanish") << "es" << QStringList{"Acerca de", "Saber más", "Versión %1"};
    QTest::newRow("Japanese") << "ja" << QStringList{"バージョン情報", "詳細情報", "バージョン %1"};
}

void tst_Catalogues::aboutTranslations()
{
    QFETCH(QString, code);
    QFETCH(QStringList, expected);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/translations/language/Translation_%1.qm").arg(code)));
    QCOMPARE(translator.translate("QAbout", "About"), expected.at(0));
    QCOMPARE(translator.translate("QAbout", "More Info"), expected.at(1));
    QCOMPARE(translator.translate("QAbout", "Version %1"), expected.at(2));
}

void tst_Catalogues::aboutTitleIsItsMenuItem_data()
{
    QTest::addColumn<QString>("code");
    for (const QString& code : kCodes)
        QTest::newRow(qPrintable(code)) << code;
}

// The box is titled with the words of the menu item that opens it.
void tst_Catalogues::aboutTitleIsItsMenuItem()
{
    QFETCH(QString, code);
    // The catalogue must give the same string for the QAbout title and the AppMenu item. In French
    // both must read "À propos", since aboutTranslations fixes the title.
    QCOMPARE(translated(code, "QAbout", "About"), translated(code, "AppMenu", "About"));
}

void tst_Catalogues::catalogueLanguages_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("language");
    QTest::newRow("fr") << "fr" << "fr_FR";
    QTest::newRow("pt") << "pt" << "pt_BR";
    QTest::newRow("it") << "it" << "it_IT";
    QTest::newRow("de") << "de" << "de_DE";
    QTest::newRow("es") << "es" << "es_ES";
    QTest::newRow("ja") << "ja" << "ja_JP";
}

void tst_Catalogues::catalogueLanguages()
{
    QFETCH(QString, code);
    QFETCH(QString, language);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/translations/language/Translation_%1.qm").arg(code)));
    // The compiled .qm records its own language. A "pt" catalogue built for pt_PT instead of pt_BR
    // fails here.
    QCOMPARE(translator.language(), language);

    // readTsFile reports failure through its error field, which is checked before the language it
    // read is trusted.
    const TsFile source = readTsFile(catalogueSource(code));
    QVERIFY2(source.error.isEmpty(), qPrintable(source.error));
    // The .ts header must name the same language as the compiled file, so source and build cannot
    // drift apart.
    QCOMPARE(source.language, language);
}

void tst_Catalogues::listRemovalTexts_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("deleteButton"); // takes the selected rows off the list
    QTest::addColumn<QString>("clearButton");  // takes every row off the list
    QTest::addColumn<QString>("clearAll");     // the File menu's item that does the same
    QTest::addColumn<QString>("removeVerb");   // the verb all three share
    QTest::addColumn<QString>("deleteFileVerb"); // what a program says when it deletes files

    QTest::newRow("German") << "de" << "Entfernen" << "Alle entfernen" << "Alle entfernen" << "entfernen" << "löschen";
    QTest::newRow("French") << "fr" << "Retirer" << "Tout retirer" << "Tout retirer" << "retirer" << "supprimer";
    QTest::newRow("Spanish") << "es" << "Quitar" << "Quitar todo" << "Quitar todo" << "quitar" << "eliminar";
    QTest::newRow("Italian") << "it" << "Rimuovi" << "Rimuovi tutto" << "Rimuovi tutto" << "rimuovi" << "elimina";
    QTest::newRow("Portuguese") << "pt" << "Remover" << "Remover tudo" << "Remover tudo" << "remover" << "excluir";
    // The Japanese row leaves both verbs empty, which skips the verb checks below. Its three texts
    // are still compared exactly.
    QTest::newRow("Japanese") << "ja" << "削除" << "クリア" << "すべてクリア" << "" << "";
}

// The rows leave the list, the files stay on disk: the buttons say "remove", never "delete",
// and the two buttons can be told apart.
void tst_Catalogues::listRemovalTexts()
{
    QFETCH(QString, code);
    QFETCH(QString, deleteButton);
    QFETCH(QString, clearButton);
    QFETCH(QString, clearAll);
    QFETCH(QString, removeVerb);
    QFETCH(QString, deleteFileVerb);

    const QStringList texts = {translated(code, "MainWindow", "Delete"), translated(code, "MainWindow", "Clear"),
                               translated(code, "AppMenu", "Clear All")};
    // The lookups go in the same order as the expected list: Delete button, Clear button, Clear
    // All menu item.
    QCOMPARE(texts, (QStringList{deleteButton, clearButton, clearAll}));
    // Only the two buttons must differ. Clear and Clear All may read the same, as every row except
    // the Japanese one shows.
    QVERIFY(texts.at(0) != texts.at(1));
    for (const QString& text : texts) {
        if (!removeVerb.isEmpty())
            QVERIFY2(text.contains(removeVerb, Qt::CaseInsensitive), qPrintable(text));
        if (!deleteFileVerb.isEmpty())
            QVERIFY2(!text.contains(deleteFileVerb, Qt::CaseInsensitive), qPrintable(text));
    }
}

void tst_Catalogues::pageCount_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("expected");

    // The number stands after a label, so one form is right for every count.
    QTest::newRow("French, one page") << "fr" << 1 << QStringLiteral("Pages\u00a0: 1"); // no break before the colon
    QTest::newRow("Portuguese, one page") << "pt" << 1 << "Páginas: 1";
    QTest::newRow("Italian, one page") << "it" << 1 << "Pagine: 1";
    QTest::newRow("German, one page") << "de" << 1 << "Seiten: 1";
    // A second count for German shows that the same form serves 12 as well as 1.
    QTest::newRow("German, twelve pages") << "de" << 12 << "Seiten: 12";
    QTest::newRow("Spanish, one page") << "es" << 1 << "Páginas: 1";
    QTest::newRow("Japanese, one page") << "ja" << 1 << "ページ数：1";
}

void tst_Catalogues::pageCount()
{
    QFETCH(QString, code);
    QFETCH(int, pages);
    QFETCH(QString, expected);
    // The translation keeps %1, and arg fills it. German "%1 Pages" becomes "Seiten: %1", and
    // arg(12) gives "Seiten: 12".
    QCOMPARE(translated(code, "FileItemWidget", "%1 Pages").arg(pages), expected);
}

void tst_Catalogues::wordedTexts_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");

    // The same source is looked up in all six languages, each with its own expected wording.
    const QString logItem = QStringLiteral("Show Log in File Manager");
    QTest::newRow("log item, French") << "fr" << "AppMenu" << logItem << "Afficher le journal dans le gestionnaire de fichiers";
    QTest::newRow("log item, Portuguese") << "pt" << "AppMenu" << logItem << "Mostrar registro no gerenciador de arquivos";
    QTest::newRow("log item, Italian") << "it" << "AppMenu" << logItem << "Mostra il registro nel gestore di file";
    QTest::newRow("log item, German") << "de" << "AppMenu" << logItem << "Protokoll im Dateimanager anzeigen";
    QTest::newRow("log item, Spanish") << "es" << "AppMenu" << logItem << "Mostrar registro en el gestor de archivos";
    QTest::newRow("log item, Japanese") << "ja" << "AppMenu" << logItem << "ファイルマネージャーでログを表示";

    // The menu item names what its dialog, "Softwareaktualisierung", does.
    QTest::newRow("update item, German") << "de" << "AppMenu" << "Check for Updates" << "Nach Aktualisierungen suchen";

    // The network note warns of a problem; it is no announcement.
    QTest::newRow("note title, Japanese") << "ja" << "QNetWorkProcess" << "Note" << "注意";
    // The program quit unexpectedly; it did not freeze.
    const QString crashed = QStringLiteral("The program gets crashed.");
    // Spanish and Portuguese must both say the program closed unexpectedly.
    QTest::newRow("crash, Spanish") << "es" << "GLanguage" << crashed << "El programa se ha cerrado inesperadamente.";
    QTest::newRow("crash, Portuguese") << "pt" << "GLanguage" << crashed << "O programa fechou inesperadamente.";
    // The three sizes are built alike.
    QTest::newRow("small file, French") << "fr" << "CompressSettingWidget" << "Small File Size" << "Fichier de petite taille";
    QTest::newRow("medium file, French") << "fr" << "CompressSettingWidget" << "Medium File Size" << "Fichier de taille moyenne";
    QTest::newRow("large file, French") << "fr" << "CompressSettingWidget" << "Large File Size" << "Fichier de grande taille";
}

void tst_Catalogues::wordedTexts()
{
    QFETCH(QString, code);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, expected);
    // The context goes through qPrintable and the source through UTF-8, the encoding QTranslator
    // expects for its keys. Both temporaries live until the end of the statement, so the pointers
    // stay valid during the lookup.
    QCOMPARE(translated(code, qPrintable(context), source.toUtf8().constData()), expected);
}

// Every text that lupdate finds in the program's sources and forms must be in all six catalogues.
// New windows bring new texts; this keeps the catalogues in step with them.
void tst_Catalogues::programSourcesAreTranslated()
{
    // The scratch directory and everything lupdate writes there are removed when work goes out of
    // scope.
    QTemporaryDir work;
    QVERIFY(work.isValid());
    QString error;
    const QVector<TsMessage> texts =
        extractTexts(QStringLiteral(PRESSVANE_LUPDATE), QStringLiteral(PRESSVANE_SOURCE_DIR "/src"), work.path(), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    QStringList problems;
    for (const QString& code : kCodes) {
        const QString path = catalogueSource(code);
        // Every catalogue is checked against the same extracted texts. Its file name labels each
        // problem so the report shows the language.
        problems << findCatalogueProblems(texts, readTsFile(path), QFileInfo(path).fileName());
    }

    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void tst_Catalogues::checkFindsFaults_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QString>("expectedProblem"); // empty: none

    // These three entries match exactly the three texts that lupdate finds in the sample class and
    // form.
    const QString hello = message("Sample", "Hello %1", "Bonjour %1");
    // The byte element stands for the carriage return of the sample's second text. The row that
    // drops it is reported as missing the "\r\n" key.
    const QString lines = message("Sample", "Line one <byte value=\"xd\"/>\nline two", "Ligne un <byte value=\"xd\"/>\nligne deux");
    const QString form = message("SampleForm", "Form title", "Titre du formulaire");

    QTest::newRow("complete catalogue") << hello + lines + form << QString();
    QTest::newRow("text of a form missing") << hello + lines << "[SampleForm] \"Form title\" is missing";
    QTest::newRow("text in another context")
        << hello + lines + message("Other", "Form title", "Titre") << "[SampleForm] \"Form title\" is missing";
    QTest::newRow("carriage return lost from the key")
        << hello + form + message("Sample", "Line one \nline two", "Ligne un \nligne deux")
        << "[Sample] \"Line one \r\nline two\" is missing";
    // The unfinished, empty and vanished types all produce the same "untranslated" report.
    QTest::newRow("unfinished translation")
        << message("Sample", "Hello %1", "Bonjour %1", "unfinished") + lines + form << "\"Hello %1\" is untranslated";
    QTest::newRow("empty translation") << message("Sample", "Hello %1", "") + lines + form
                                       << "\"Hello %1\" is untranslated";
    QTest::newRow("obsolete translation")
        << message("Sample", "Hello %1", "Bonjour %1", "vanished") + lines + form << "\"Hello %1\" is untranslated";
    // The expected text is checked as a substring. Here it ends where the list of translation
    // placeholders would start, and that list is empty because the placeholder was dropped.
    QTest::newRow("placeholder dropped") << message("Sample", "Hello %1", "Bonjour") + lines + form
                                         << "\"Hello %1\" has the placeholders";
    // The report names the wrong placeholder the translation has, here %2.
    QTest::newRow("placeholder renumbered") << message("Sample", "Hello %1", "Bonjour %2") + lines + form
                                            << "\"Hello %1\" has the placeholders %2";
}

// Runs the same check on a small program of known texts, with lupdate doing the extraction.
void tst_Catalogues::checkFindsFaults()
{
    QFETCH(QString, catalogue);
    QFETCH(QString, expectedProblem);

    QTemporaryDir work;
    QVERIFY(work.isValid());
    // The catalogue is written outside src, so the lupdate scan of src sees only the sample class
    // and form.
    QVERIFY(QDir(work.path()).mkdir(QStringLiteral("src")));
    const auto write = [](const QString& path, const QString& text) {
        QFile file(path);
        // Succeeds only if the file opens and every UTF-8 byte is written. A short write counts as
        // failure.
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
    };
    QVERIFY(write(work.filePath(QStringLiteral("src/Sample.cpp")), sampleSource()));
    QVERIFY(write(work.filePath(QStringLiteral("src/SampleForm.ui")), sampleForm()));
    const QString cataloguePath = work.filePath(QStringLiteral("Translation_fr.ts"));
    // Wraps the row's messages in a TS header for fr_FR, the same shape as the program's
    // catalogues.
    QVERIFY(write(cataloguePath, QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                                                "<TS version=\"2.1\" language=\"fr_FR\">\n")
                                     + catalogue + QStringLiteral("</TS>\n")));

    QString error;
    const QVector<TsMessage> texts =
        extractTexts(QStringLiteral(PRESSVANE_LUPDATE), work.filePath(QStringLiteral("src")), work.path(), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Guards the sample itself. If lupdate counted the empty label or missed the form, every
    // expected problem below would be off.
    QCOMPARE(texts.size(), 3); // two in the class, one in the form; the empty label text is none

    const QStringList problems = findCatalogueProblems(texts, readTsFile(cataloguePath), QStringLiteral("Translation_fr.ts"));
    if (expectedProblem.isEmpty()) {
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    } else {
        // Exactly one problem must appear. It is matched by substring, so the file-name label and
        // the wording around it may vary.
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems.first().contains(expectedProblem), qPrintable(problems.first()));
    }
}

// A GUI-less main is enough, because QTranslator needs no widgets. The class is declared in this
// .cpp, which is why the .moc file is included after it.
QTEST_GUILESS_MAIN(tst_Catalogues)
#include "tst_Catalogues.moc"
