// The fixed appearance: light palette, application font, the application style sheet and its
// loader, and the images that the windows name.

#include "Appearance.h"
#include "LoadFileQss.h"
#include "MessageCapture.h"
#include "PDFFileItem.h"
#include "PdfFixtures.h"
#include "fileItemWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>

#include <memory>
#include <QtTest>

namespace {

// The sheet as carried in the resource, read as UTF-8; empty when the resource cannot be opened.
QString builtInStyleSheet()
{
    QFile file(QStringLiteral(":/resource/style.qss"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Shows the widget and runs the event loop once, so the style sheet is applied and the layout done
// before the pixels are taken.
QImage grabbed(QWidget& widget)
{
    widget.show();
    QTest::qWait(0);
    return widget.grab().toImage();
}

// Red, green and blue may each differ by up to 3, and alpha is ignored, so rounding in drawing
// passes: #3A93F2 is near #3993F2.
bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 && qAbs(a.blue() - b.blue()) <= 3;
}

} // namespace

// Every test reads the application-wide palette, font and style sheet that initTestCase installs
// once, before the first test.
class tst_Appearance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void paletteRoles_data();
    void paletteRoles();
    void disabledWidgetKeepsEnabledColours();
    void applicationFont();
    void japaneseTextHasAFont();
    void styleSheetLoader_data();
    void styleSheetLoader();
    void unreadableStyleSheetChangesNothing_data();
    void unreadableStyleSheetChangesNothing();
    void builtInStyleSheetIsInstalled();
    void styleSheetStylesCheckBoxes();
    void styleSheetStylesScrollBars();
    void styleSheetStylesButtonsByName_data();
    void styleSheetStylesButtonsByName();
    void styleSheetStylesTheFileList();
    void rowButtonsShowOnlyTheirPicture_data();
    void rowButtonsShowOnlyTheirPicture();
    void images_data();
    void images();
    void pressedAndDisabledFormsDiffer_data();
    void pressedAndDisabledFormsDiffer();
    void onlyNamedImagesAreCarried();
};

void tst_Appearance::initTestCase()
{
    Appearance::install();
}

// Tests that replace the application style sheet get the built-in one back.
void tst_Appearance::cleanup()
{
    // QtTest calls this after every data row too, so a row that fails midway still leaves the next
    // one with the built-in sheet.
    LoadFileQss::setQssStyle(QStringLiteral(":/resource/style.qss"));
}

void tst_Appearance::paletteRoles_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<uint>("argb");

    // Colours are ARGB: the text roles are black with alpha 0xD8, 216 of 255, and PlaceholderText
    // is black with alpha 0x80, 128.
    QTest::newRow("WindowText") << int(QPalette::WindowText) << 0xD8000000u;
    QTest::newRow("Button") << int(QPalette::Button) << 0xFFECECECu;
    QTest::newRow("Light") << int(QPalette::Light) << 0xFFFFFFFFu;
    QTest::newRow("Midlight") << int(QPalette::Midlight) << 0xFFF5F5F5u;
    QTest::newRow("Dark") << int(QPalette::Dark) << 0xFFBFBFBFu;
    QTest::newRow("Mid") << int(QPalette::Mid) << 0xFFA9A9A9u;
    QTest::newRow("Text") << int(QPalette::Text) << 0xD8000000u;
    QTest::newRow("BrightText") << int(QPalette::BrightText) << 0xFFFFFFFFu;
    QTest::newRow("ButtonText") << int(QPalette::ButtonText) << 0xFF000000u;
    QTest::newRow("Base") << int(QPalette::Base) << 0xFFFFFFFFu;
    QTest::newRow("Window") << int(QPalette::Window) << 0xFFECECECu;
    QTest::newRow("Shadow") << int(QPalette::Shadow) << 0xFF000000u;
    QTest::newRow("Highlight") << int(QPalette::Highlight) << 0xFFB3D7FFu;
    QTest::newRow("HighlightedText") << int(QPalette::HighlightedText) << 0xD8000000u;
    QTest::newRow("Link") << int(QPalette::Link) << 0xFF0068DAu;
    QTest::newRow("LinkVisited") << int(QPalette::LinkVisited) << 0xFFFF00FFu;
    QTest::newRow("AlternateBase") << int(QPalette::AlternateBase) << 0xFFF5F5F5u;
    QTest::newRow("NoRole") << int(QPalette::NoRole) << 0xFF000000u;
    QTest::newRow("ToolTipBase") << int(QPalette::ToolTipBase) << 0xFFFFFFFFu;
    QTest::newRow("ToolTipText") << int(QPalette::ToolTipText) << 0xFF000000u;
    QTest::newRow("PlaceholderText") << int(QPalette::PlaceholderText) << 0x80000000u;
}

void tst_Appearance::paletteRoles()
{
    QFETCH(int, role);
    QFETCH(uint, argb);
    const auto colourRole = QPalette::ColorRole(role);
    QPushButton widget; // any widget class gets the application palette
    // A widget's palette is checked beside the application's, so the widget must end up with the
    // same colours.
    for (const QPalette& palette : {QApplication::palette(), widget.palette()}) {
        // Every group must hold the same colour, so disabled and inactive widgets draw with the
        // active colours.
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            QCOMPARE(palette.color(group, colourRole).rgba(), QRgb(argb));
            // A gradient or texture brush of the same base colour would pass the colour check, so
            // the brush style is compared too.
            QCOMPARE(palette.brush(group, colourRole).style(), Qt::SolidPattern);
        }
    }
}

void tst_Appearance::disabledWidgetKeepsEnabledColours()
{
    QLabel label(QStringLiteral("text"));
    label.setEnabled(false);
    // Even disabled, the label's foreground is the active text colour, 0xD8000000.
    QCOMPARE(label.palette().color(label.foregroundRole()).rgba(), QRgb(0xD8000000));
    QCOMPARE(label.palette().color(QPalette::Disabled, QPalette::Text),
             label.palette().color(QPalette::Active, QPalette::Text));
}

// Arial 11 px; on Linux fontconfig stands in a metric-compatible face for Arial.
void tst_Appearance::applicationFont()
{
    QLabel label;
    const QFontInfo info(label.font());
    QCOMPARE(label.font().family(), QStringLiteral("Arial"));
    // QFontInfo reports the resolved font, so the size is what is drawn, not only what was asked
    // for.
    QCOMPARE(info.pixelSize(), 11);
    // On failure the message names the family that was resolved.
    QVERIFY2(QStringList({"Arial", "Liberation Sans"}).contains(info.family()), qPrintable(info.family()));
}

// The Japanese interface needs a font with its characters (Debian: fonts-ipafont-gothic).
void tst_Appearance::japaneseTextHasAFont()
{
    // Passes when at least one installed family declares the Japanese writing system.
    QVERIFY(!QFontDatabase().families(QFontDatabase::Japanese).isEmpty());
}

void tst_Appearance::styleSheetLoader_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain text") << QByteArray("QLabel { color: red; }") << "QLabel { color: red; }";
    QTest::newRow("empty file gives an empty style sheet") << QByteArray() << "";
    // The size is given because the constructor would stop at the NUL: 22 characters, the NUL and
    // 23 more make 46.
    QTest::newRow("text ends at a NUL byte") << QByteArray("QLabel { color: red; }\0QLabel { color: blue; }", 46)
                                             << "QLabel { color: red; }";
    // One NUL byte and the 9 characters of "QLabel {}" make 10.
    QTest::newRow("NUL as first byte") << QByteArray("\0QLabel {}", 10) << "";
    QTest::newRow("read as UTF-8") << QByteArray("/* Größe 日本 */ QLabel {}") << "/* Größe 日本 */ QLabel {}";
}

void tst_Appearance::styleSheetLoader()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("style.qss"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), qint64(content.size()));
    file.close();

    // A different sheet is set first, so each row proves the loader replaced it; in the empty row,
    // "" replaces this text.
    qApp->setStyleSheet(QStringLiteral("QWidget { margin: 1px; }"));
    LoadFileQss::setQssStyle(path);
    QCOMPARE(qApp->styleSheet(), expected);
}

void tst_Appearance::unreadableStyleSheetChangesNothing_data()
{
    QTest::addColumn<QString>("path");
    // Each path is one the loader cannot read as a file: absent on disk, absent from the
    // resources, a folder, or nothing.
    QTest::newRow("missing file") << "/nonexistent/folder/style.qss";
    QTest::newRow("missing resource") << ":/resource/missing.qss";
    QTest::newRow("a folder") << "/";
    QTest::newRow("empty path") << "";
}

void tst_Appearance::unreadableStyleSheetChangesNothing()
{
    QFETCH(QString, path);
    const QString before = QStringLiteral("QWidget { margin: 1px; }");
    qApp->setStyleSheet(before);
    QStringList messages;
    {
        // The messages are taken inside the block, before capture is destroyed.
        MessageCapture capture;
        LoadFileQss::setQssStyle(path);
        messages = capture.messages();
    }
    // The earlier sheet must survive, and the loader must produce nothing that the capture
    // collects.
    QCOMPARE(qApp->styleSheet(), before);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
}

void tst_Appearance::builtInStyleSheetIsInstalled()
{
    const QString sheet = builtInStyleSheet();
    QVERIFY(!sheet.isEmpty());
    // The sheet that Appearance::install set in initTestCase must equal the resource text exactly.
    QCOMPARE(qApp->styleSheet(), sheet);

    // Seventeen rules, in this order.
    QString withoutComments = sheet;
    // Comments go first, matched lazily and across lines, so braces or selectors inside a comment
    // are not taken as rules.
    withoutComments.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
    QStringList selectors;
    // Each match is the text before a brace block that holds no nested braces.
    auto rules = QRegularExpression(QStringLiteral("([^{}]+)\\{[^{}]*\\}")).globalMatch(withoutComments);
    while (rules.hasNext())
        selectors << rules.next().captured(1).simplified();
    const QStringList expected = {
        "QCheckBox::indicator",
        "QCheckBox::indicator:checked",
        "QCheckBox::indicator:unchecked",
        "QPushButton#btn_decrypt,#btn_ok",
        "QPushButton#btn_decrypt:disabled",
        "QPushButton#btn_cancel,#btn_forget",
        "QPushButton#btn_cancel:pressed,#btn_decrypt:pressed,#btn_forget:pressed,#btn_ok:pressed",
        "QPushButton#btn_compressSetting",
        "QScrollBar:vertical",
        "QScrollBar::handle:vertical",
        "QScrollBar::handle:vertical:hover",
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical",
        "QScrollBar::add-line:vertical",
        "QScrollBar::sub-line:vertical",
        "QListWidget::item#listWidget",
        "QListWidget::item:selected#listWidget",
        "QListWidget",
    };
    // Both count and order are compared, so an added, dropped or moved rule fails.
    QCOMPARE(selectors, expected);

    // Every image it names is carried.
    auto urls = QRegularExpression(QStringLiteral("url\\(([^)]*)\\)")).globalMatch(sheet);
    while (urls.hasNext()) {
        // The argument is taken as written, so a quoted url keeps its quotes and fails to load.
        const QString url = urls.next().captured(1);
        QVERIFY2(!QImage(url).isNull(), qPrintable(url));
    }
}

void tst_Appearance::styleSheetStylesCheckBoxes()
{
    QCheckBox box(QStringLiteral("Apply to all"));
    // Grabbed first so the box is shown and styled before its indicator rectangle is asked for.
    const QImage unchecked = grabbed(box);
    QStyleOptionButton option;
    option.initFrom(&box);
    const QRect indicator = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
    // 20 by 20, the size images_data expects of the tick-box pictures.
    QCOMPARE(indicator.size(), QSize(20, 20));

    box.setChecked(true);
    // The box is already shown, so a plain grab suffices for the checked form.
    const QImage checked = box.grab().toImage();
    // The ticked box is filled with the blue of the image, the empty one is white inside.
    const QPoint inside = indicator.topLeft() + QPoint(5, 5);
    QVERIFY2(near(checked.pixelColor(inside), QColor(0x39, 0x93, 0xF2)), qPrintable(checked.pixelColor(inside).name()));
    QVERIFY2(near(unchecked.pixelColor(inside), Qt::white), qPrintable(unchecked.pixelColor(inside).name()));
}

void tst_Appearance::styleSheetStylesScrollBars()
{
    QScrollBar bar(Qt::Vertical);
    // The vertical bar's hint width of 9 comes from the sheet's rule for vertical bars.
    QCOMPARE(bar.sizeHint().width(), 9);
    QScrollBar horizontal(Qt::Horizontal); // only vertical bars are restyled
    // The horizontal bar keeps the style's default height, which need only differ from 9.
    QVERIFY(horizontal.sizeHint().height() != 9);
}

void tst_Appearance::styleSheetStylesButtonsByName_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QColor>("background");

    QTest::newRow("OK button is blue") << "btn_ok" << true << QColor(58, 146, 252);
    QTest::newRow("lock button is blue") << "btn_decrypt" << true << QColor(58, 146, 252);
    QTest::newRow("disabled lock button is grey") << "btn_decrypt" << false << QColor(181, 181, 181);
    QTest::newRow("Cancel button is white") << "btn_cancel" << true << QColor(255, 255, 255);
}

void tst_Appearance::styleSheetStylesButtonsByName()
{
    QFETCH(QString, objectName);
    QFETCH(bool, enabled);
    QFETCH(QColor, background);

    // No text is set, so the centre pixel falls on the fill, not on a glyph.
    QPushButton button;
    // The sheet selects these buttons by object name, so the name alone decides their colour.
    button.setObjectName(objectName);
    button.setEnabled(enabled);
    button.resize(75, 23);
    const QImage image = grabbed(button);
    const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
    QVERIFY2(near(centre, background), qPrintable(centre.name()));
}

void tst_Appearance::styleSheetStylesTheFileList()
{
    QListWidget list;
    // Only a list with this object name gets the styled rows.
    list.setObjectName(QStringLiteral("listWidget"));
    list.resize(200, 120);
    list.addItem(QStringLiteral("first"));
    list.addItem(QStringLiteral("second"));
    // The second row is selected, so the two rows show the plain and the selected colour.
    list.item(1)->setSelected(true);
    QListWidget other; // another list keeps the plain white rows
    other.resize(200, 120);
    other.addItem(QStringLiteral("first"));

    const QImage rows = grabbed(list);
    const QImage plain = grabbed(other);
    const QRect first = list.visualItemRect(list.item(0));
    const QRect second = list.visualItemRect(list.item(1));
    // 4 pixels in from the row's right end, at half its height, clear of the item text at the
    // left.
    const QPoint inFirst(first.right() - 4, first.center().y());
    const QPoint inSecond(second.right() - 4, second.center().y());
    // visualItemRect is in viewport coordinates and the grab in the list's, so the frame offset is
    // added to each point.
    const QPoint offset = list.viewport()->mapTo(&list, QPoint(0, 0));
    QVERIFY2(near(rows.pixelColor(inFirst + offset), QColor(0xEA, 0xF0, 0xF9)), qPrintable(rows.pixelColor(inFirst + offset).name()));
    QVERIFY2(near(rows.pixelColor(inSecond + offset), QColor(0xC9, 0xE4, 0xFF)), qPrintable(rows.pixelColor(inSecond + offset).name()));
    // The first row's bottom pixel line has a third colour, the line between rows.
    QVERIFY(near(rows.pixelColor(QPoint(first.right() - 4, first.bottom()) + offset), QColor(0xCF, 0xDC, 0xF3)));
    // The unnamed list shows white at the same point.
    QVERIFY2(near(plain.pixelColor(inFirst + offset), Qt::white), qPrintable(plain.pixelColor(inFirst + offset).name()));
}

void tst_Appearance::rowButtonsShowOnlyTheirPicture_data()
{
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("pressed");

    QTest::newRow("settings button of an open file") << false << "btn_compressSetting" << false;
    QTest::newRow("settings button pressed") << false << "btn_compressSetting" << true;
    QTest::newRow("lock button of a locked file") << true << "btn_decrypt" << false;
    QTest::newRow("lock button pressed") << true << "btn_decrypt" << true;
}

// The two buttons at a row's right edge draw their blue picture on the row's own background:
// no button box, border or fill around either of them.
void tst_Appearance::rowButtonsShowOnlyTheirPicture()
{
    QFETCH(bool, locked);
    QFETCH(QString, button);
    QFETCH(bool, pressed);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString open = folder.filePath(QStringLiteral("open.pdf"));
    // The locked case encrypts a copy of the open file, so both cases show the same one-page text.
    const QString path = locked ? folder.filePath(QStringLiteral("locked.pdf")) : open;
    QVERIFY(PdfFixtures::makeTextPdf(open, 1));
    if (locked)
        QVERIFY(PdfFixtures::encryptCopy(open, path, QStringLiteral("secret")));
    PDFFileItem item(path);
    QVERIFY(item.initPDF());
    // Checked so that a locked row really comes from an encrypted file and an open row from a
    // plain one.
    QCOMPARE(item.isEncrypted(), locked);

    // Rows are styled by the sheet their list gives its viewport.
    QWidget list;
    // Set on the parent widget; the row takes it up through its parent chain.
    list.setStyleSheet(FileItemWidget::sharedStyleSheet());
    list.resize(515, 72);
    FileItemWidget row(&item, &list);
    row.resize(515, 72);
    // The parent is shown and the event loop run once, so the sheet is applied before the row is
    // searched and grabbed.
    list.show();
    QTest::qWait(0);
    auto* shown = row.findChild<QPushButton*>(button);
    // A missing or hidden button would leave nothing to scan, so both are required.
    QVERIFY(shown && shown->isVisible());
    // setDown draws the pressed form without a click.
    shown->setDown(pressed);
    const QImage image = row.grab().toImage();

    // The row's background, in the right margin beside the buttons.
    const QColor background = image.pixelColor(row.width() - 2, 1);
    // The button's rectangle in the row's coordinates, matching the row grab.
    const QRect area(shown->mapTo(&row, QPoint(0, 0)), shown->size());
    // At least 20 by 20, so the scan covers a whole picture.
    QVERIFY(area.width() >= 20 && area.height() >= 20);
    int picture = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const bool onBackground = qAbs(pixel.red() - background.red()) <= 6
                && qAbs(pixel.green() - background.green()) <= 6 && qAbs(pixel.blue() - background.blue()) <= 6;
            // A pixel is bluish when blue exceeds red by 6 or more: (120, 170, 240) counts, grey
            // (200, 200, 200) does not.
            const bool bluish = pixel.blue() - pixel.red() >= 6; // the picture and its soft edge
            // Any pixel neither near the background nor bluish fails the test, reported with its
            // colour, its position in the button and the background.
            QVERIFY2(onBackground || bluish, qPrintable(QStringLiteral("%1 at %2,%3 on %4")
                                                            .arg(pixel.name()).arg(x - area.left())
                                                            .arg(y - area.top()).arg(background.name())));
            picture += bluish ? 1 : 0;
        }
    }
    // A button drawn as bare background passes every pixel test, so more than 20 bluish pixels are
    // required.
    QVERIFY(picture > 20);
}

void tst_Appearance::images_data()
{
    // The size at which a window shows the image (its widget's size); the image must be at least
    // that large in one direction, so that it is only ever scaled down, and not absurdly larger.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("shown");

    // Sizes shared by several images: the file-list row picture, status marks, tool buttons and
    // the folder button.
    const QSize row(36, 45);
    const QSize mark(24, 24);
    const QSize tool(34, 34);
    const QSize folderButton(24, 20);
    QTest::newRow("PDF-3x.png") << ":/resource/PDF-3x.png" << row;
    QTest::newRow("PDFLock-3x.png") << ":/resource/PDFLock-3x.png" << row;
    QTest::newRow("Pressed-PDF-3x.png") << ":/resource/Pressed-PDF-3x.png" << row;
    QTest::newRow("Pressed-PDFLock-3x.png") << ":/resource/Pressed-PDFLock-3x.png" << row;
    QTest::newRow("lock.png") << ":/resource/lock.png" << QSize(22, 24);
    QTest::newRow("lock-pressed.png") << ":/resource/lock-pressed.png" << QSize(22, 24);
    QTest::newRow("pic_ocr_editSeting-3x.png") << ":/resource/pic_ocr_editSeting-3x.png" << mark;
    QTest::newRow("pic_ocr_editSeting-pressed.png") << ":/resource/pic_ocr_editSeting-pressed.png" << mark;
    QTest::newRow("finished-3x.png") << ":/resource/finished-3x.png" << mark;
    QTest::newRow("finished-pressed.png") << ":/resource/finished-pressed.png" << mark;
    QTest::newRow("pic_failed-3x.png") << ":/resource/pic_failed-3x.png" << mark;
    QTest::newRow("processing.png") << ":/resource/processing.png" << mark;
    QTest::newRow("pic_add.png") << ":/resource/pic_add.png" << tool;
    QTest::newRow("pic_add_clicked.png") << ":/resource/pic_add_clicked.png" << tool;
    QTest::newRow("pic_delete.png") << ":/resource/pic_delete.png" << tool;
    QTest::newRow("pic_delete_clicked.png") << ":/resource/pic_delete_clicked.png" << tool;
    QTest::newRow("pic_clear.png") << ":/resource/pic_clear.png" << tool;
    QTest::newRow("pic_clear_clicked.png") << ":/resource/pic_clear_clicked.png" << tool;
    QTest::newRow("addicon.png") << ":/resource/addicon.png" << QSize(64, 50);
    QTest::newRow("OutPutFolder.png") << ":/resource/OutPutFolder.png" << folderButton;
    QTest::newRow("OutPutFolder_clicked.png") << ":/resource/OutPutFolder_clicked.png" << folderButton;
    QTest::newRow("OutPutFolder_disabled.png") << ":/resource/OutPutFolder_disabled.png" << folderButton;
    QTest::newRow("exportfolder.png") << ":/resource/exportfolder.png" << QSize(16, 16);
    QTest::newRow("chkImage.png") << ":/resource/chkImage.png" << QSize(20, 20);
    QTest::newRow("unchkImage.png") << ":/resource/unchkImage.png" << QSize(20, 20);
    QTest::newRow("logo.ico") << ":/resource/logo.ico" << QSize(75, 75);
}

void tst_Appearance::images()
{
    QFETCH(QString, path);
    QFETCH(QSize, shown);

    QImageReader reader(path);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(path + QStringLiteral(": ") + reader.errorString()));
    // At least the shown size in one direction, so the image is only scaled down: for the row
    // size, a picture 36 wide passes whatever its height.
    QVERIFY2(image.width() >= shown.width() || image.height() >= shown.height(), qPrintable(path));
    // At most four times the shown size each way: for the row size, 144 by 180 passes and 145 wide
    // fails.
    QVERIFY2(image.width() <= 4 * shown.width() && image.height() <= 4 * shown.height(), qPrintable(path));

    // A drawing on a transparent ground, not an opaque square, and not empty.
    QVERIFY(image.hasAlphaChannel());
    // Both opposite corners must be fully transparent.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(image.width() - 1, image.height() - 1)), 0);
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // A pixel counts as drawn above alpha 128, about half opacity.
            if (qAlpha(image.pixel(x, y)) > 128)
                ++drawn;
        }
    }
    // More than a twentieth of all pixels: a 108 by 135 image needs at least 730 drawn.
    QVERIFY2(drawn > image.width() * image.height() / 20, qPrintable(path));
}

void tst_Appearance::pressedAndDisabledFormsDiffer_data()
{
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("other");
    const QString r = QStringLiteral(":/resource/");
    QTest::newRow("PDF pressed") << r + "PDF-3x.png" << r + "Pressed-PDF-3x.png";
    QTest::newRow("locked PDF pressed") << r + "PDFLock-3x.png" << r + "Pressed-PDFLock-3x.png";
    QTest::newRow("locked and open PDF") << r + "PDF-3x.png" << r + "PDFLock-3x.png";
    QTest::newRow("lock pressed") << r + "lock.png" << r + "lock-pressed.png";
    QTest::newRow("settings pressed") << r + "pic_ocr_editSeting-3x.png" << r + "pic_ocr_editSeting-pressed.png";
    QTest::newRow("success pressed") << r + "finished-3x.png" << r + "finished-pressed.png";
    QTest::newRow("success and failure") << r + "finished-3x.png" << r + "pic_failed-3x.png";
    QTest::newRow("add pressed") << r + "pic_add.png" << r + "pic_add_clicked.png";
    QTest::newRow("delete pressed") << r + "pic_delete.png" << r + "pic_delete_clicked.png";
    QTest::newRow("clear pressed") << r + "pic_clear.png" << r + "pic_clear_clicked.png";
    QTest::newRow("folder pressed") << r + "OutPutFolder.png" << r + "OutPutFolder_clicked.png";
    QTest::newRow("folder disabled") << r + "OutPutFolder.png" << r + "OutPutFolder_disabled.png";
    QTest::newRow("check box ticked") << r + "unchkImage.png" << r + "chkImage.png";
}

void tst_Appearance::pressedAndDisabledFormsDiffer()
{
    QFETCH(QString, normal);
    QFETCH(QString, other);
    const QImage a(normal);
    const QImage b(other);
    QVERIFY(!a.isNull() && !b.isNull());
    // The two forms must have the same size, so one can replace the other in place.
    QCOMPARE(a.size(), b.size());
    // QImage compares pixel data, so two identical pictures fail.
    QVERIFY(a != b);
}

// The images under :/resource are those the windows and the style sheet name, and no others.
void tst_Appearance::onlyNamedImagesAreCarried()
{
    QStringList carried;
    // Without the Subdirectories flag, only entries directly inside :/resource are listed.
    QDirIterator it(QStringLiteral(":/resource"));
    while (it.hasNext())
        carried << QFileInfo(it.next()).fileName();
    carried.sort();

    // style.qss lies in the same folder, so it is listed among the expected files.
    QStringList named = {"PDF-3x.png", "PDFLock-3x.png", "Pressed-PDF-3x.png", "Pressed-PDFLock-3x.png",
                         "lock.png", "lock-pressed.png", "pic_ocr_editSeting-3x.png", "pic_ocr_editSeting-pressed.png",
                         "finished-3x.png", "finished-pressed.png", "pic_failed-3x.png", "processing.png",
                         "pic_add.png", "pic_add_clicked.png", "pic_delete.png", "pic_delete_clicked.png",
                         "pic_clear.png", "pic_clear_clicked.png", "addicon.png", "OutPutFolder.png",
                         "OutPutFolder_clicked.png", "OutPutFolder_disabled.png", "exportfolder.png",
                         "chkImage.png", "unchkImage.png", "logo.ico", "style.qss"};
    named.sort();
    // Both lists are sorted, so only the set of names matters; any extra or missing file fails.
    QCOMPARE(carried, named);
}

// Builds a main that creates the application object and runs every test slot in declaration order.
QTEST_MAIN(tst_Appearance)
#include "tst_Appearance.moc"
