// The translated texts in their windows: with the appearance installed and the catalogues
// loaded as the program's start does, every language's text has the room the English one has.

#include "Appearance.h"
#include "DesktopTestSupport.h"
#include "MultiLanguage.h"
#include "PdfFixtures.h"
#include "QAbout.h"
#include "mainwindow.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>

namespace {

// Lets the layouts take in a text that has just changed.
void settleLayouts()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
}

// One row per interface language, by its number, with the text expected in that language.
void addLanguageRows(const QStringList& texts)
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("text");
    const char* const names[] = {"English", "French", "Portuguese", "Italian", "German", "Spanish", "Japanese"};
    for (int i = 0; i < texts.size(); ++i)
        QTest::newRow(names[i]) << i + 1 << texts.at(i);
}

// Where a label's text ends, in its own coordinates: it is drawn from the left edge.
qreal textRight(const QLabel* label)
{
    return label->contentsRect().left() + QFontMetricsF(label->font()).horizontalAdvance(label->text());
}

} // namespace

class tst_TranslatedLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void outputFolderLabelKeepsItsGap_data();
    void outputFolderLabelKeepsItsGap();
    void moreInfoFitsItsButton_data();
    void moreInfoFitsItsButton();

private:
    // Pixels between the end of the "Output Folder" text and its field, in the language now loaded.
    qreal outputFolderGap();

    QTemporaryDir m_tmp;
    MainWindow* m_window = nullptr;
};

void tst_TranslatedLayout::initTestCase()
{
    Appearance::install();
    m_window = MainWindow::instance();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // The bottom bar with the field shows once the list holds a file.
    const QString pdf = m_tmp.filePath(QStringLiteral("file.pdf"));
    QVERIFY(PdfFixtures::makeTextPdf(pdf, 1));
    m_window->add_pdf_files({pdf});
    QCOMPARE(child<QStackedWidget>(m_window, "stackedWidget")->currentIndex(), 1);
}

void tst_TranslatedLayout::cleanup()
{
    MultiLanguage::instance()->languageSwitch(1);
}

qreal tst_TranslatedLayout::outputFolderGap()
{
    settleLayouts();
    auto* label = child<QLabel>(m_window, "label");
    auto* field = child<QLineEdit>(m_window, "lineEdit_select_folder");
    const int fieldLeft = field->mapTo(m_window, QPoint(0, 0)).x();
    const int labelLeft = label->mapTo(m_window, QPoint(0, 0)).x();
    return fieldLeft - (labelLeft + textRight(label));
}

void tst_TranslatedLayout::outputFolderLabelKeepsItsGap_data()
{
    addLanguageRows({"Output Folder", "Dossier de sortie", "Pasta de saída", "Cartella di output", "Ausgabeordner",
                     "Carpeta de salida", "出力フォルダー"});
}

void tst_TranslatedLayout::outputFolderLabelKeepsItsGap()
{
    QFETCH(int, language);
    QFETCH(QString, text);

    MultiLanguage::instance()->languageSwitch(1);
    const qreal englishGap = outputFolderGap();

    MultiLanguage::instance()->languageSwitch(language);
    QCOMPARE(child<QLabel>(m_window, "label")->text(), text);
    const qreal gap = outputFolderGap();
    // A label sizes itself to whole pixels from rounded glyph widths, up to a pixel and a half
    // beyond the text's exact advance.
    QVERIFY2(qAbs(gap - englishGap) < 1.5, qPrintable(QStringLiteral("%1 px, English %2 px").arg(gap).arg(englishGap)));
}

void tst_TranslatedLayout::moreInfoFitsItsButton_data()
{
    addLanguageRows({"More Info", "En savoir plus", "Saiba mais", "Scopri di più", "Mehr erfahren", "Saber más",
                     "詳細情報"});
}

// The About box's button keeps its fixed 81 px: the text must fit it with the style's padding.
void tst_TranslatedLayout::moreInfoFitsItsButton()
{
    QFETCH(int, language);
    QFETCH(QString, text);

    MultiLanguage::instance()->languageSwitch(language);
    QAbout about(m_window);
    about.setAttribute(Qt::WA_DeleteOnClose, false);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    auto* button = child<QPushButton>(&about, "btnMoreInfo");
    QCOMPARE(button->text(), text);
    QCOMPARE(button->size(), QSize(81, 25));
    QCOMPARE(QFontInfo(button->font()).pixelSize(), 11); // the dialog's sheet sets the button's size

    // What the style asks for the text: its advance, the button's padding and its frame.
    QVERIFY2(button->sizeHint().width() <= button->width(),
             qPrintable(QStringLiteral("needs %1 px").arg(button->sizeHint().width())));

    // Where the style draws the text: a text wider than that is cut off at both ends.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    if (button->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    if (button->isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const qreal advance = QFontMetricsF(button->font()).horizontalAdvance(text);
    QVERIFY2(advance <= contents.width(),
             qPrintable(QStringLiteral("%1 px of text in %2 px").arg(advance).arg(contents.width())));
}

QTEST_MAIN(tst_TranslatedLayout)
#include "tst_TranslatedLayout.moc"
