/*
 * Tests the widgets of one file row: FileItemWidget showing a PDFFileItem, its spinner
 * (CRotateLabel), its result mark (MyMarkButton) and its compression dialog
 * (CompressSettingWidget). Each item is made from a two-page fixture PDF, copied under a new name
 * or encrypted with a password. URLs the row opens go to a UrlRecorder instead of the desktop. The
 * dialog reads and writes AppPreferences and the static ms_applyToAll and ms_compressLevel, so
 * init resets them before every test. Modal dialogs run under exec(), so each whenModalShown
 * callback is set up before the click that opens its dialog.
 */
#include "AppPreferences.h"
#include "CRotateLabel.h"
#include "CompressSettingWidget.h"
#include "DesktopTestSupport.h"
#include "MyMarkButton.h"
#include "PDFFileItem.h"
#include "PdfFixtures.h"
#include "UrlRecorder.h"
#include "fileItemWidget.h"
#include "mainwindow.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>

#include <memory>

class tst_FileRow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void spinnerTurnsInThirtyDegreeSteps();
    void spinnerPaintsNothingWhileNotRotating();
    void markReportsEveryHide();

    void rowShowsTheFile_data();
    void rowShowsTheFile();
    void passwordDialogWhileModal_data();
    void passwordDialogWhileModal();
    void resultMarkAndReveal();
    void applyToAllResetsEveryShownMark();
    void cancelledSettingStillResetsItsRow();
    void lastCustomLevelIsKept();
    void storedSettingOutsideTheRange_data();
    void storedSettingOutsideTheRange();
    void unopenedRowGivesTheStoredSetting();
    void firstOpeningShowsWhatAnEagerDialogWould_data();
    void firstOpeningShowsWhatAnEagerDialogWould();
    void rowDestroyedWithItsMarkShown();

private:
    // Removes any earlier file of that name first, since QFile::copy does not overwrite. Returns
    // null when initPDF fails, so every caller checks the pointer.
    std::unique_ptr<PDFFileItem> makeItem(const QString& name, const QString& password = QString());

    // Holds the fixture, the items' copies and the output paths for the whole run.
    QTemporaryDir m_tmp;
    QString m_pdf;
    // Records every file: URL the rows ask the desktop to open.
    UrlRecorder m_opened;
};

void tst_FileRow::initTestCase()
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"); // no file manager: folders open
    m_pdf = m_tmp.filePath(QStringLiteral("source.pdf"));
    QVERIFY(PdfFixtures::makeTextPdf(m_pdf, 2));
    // QDesktopServices now calls m_opened's open slot for each file: URL, so clicks on icons and
    // marks are recorded and nothing is launched.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_opened, "open");
    // Called before any row exists. Later tests count the dialogs among its children and check
    // that it is a dialog's parent.
    MainWindow::instance();
}

// Tests compare the stored option with 0 and rely on applyToAll being off, so the shared state
// must be reset before each one.
void tst_FileRow::init()
{
    CompressSettingWidget::ms_applyToAll = false;
    AppPreferences::getInstance()->setCompressOption(0);
    AppPreferences::getInstance()->setCompressLevel(5);
    m_opened.opened.clear();
}

std::unique_ptr<PDFFileItem> tst_FileRow::makeItem(const QString& name, const QString& password)
{
    const QString path = m_tmp.filePath(name);
    QFile::remove(path);
    if (password.isEmpty())
        QFile::copy(m_pdf, path);
    else
        PdfFixtures::encryptCopy(m_pdf, path, password);
    auto item = std::make_unique<PDFFileItem>(path);
    return item->initPDF() ? std::move(item) : nullptr;
}

void tst_FileRow::spinnerTurnsInThirtyDegreeSteps()
{
    QWidget parent;
    auto* spinner = new CRotateLabel(&parent);
    spinner->setPixmap(QPixmap(QStringLiteral(":/resource/processing.png")));
    parent.show();
    // The spinner is hidden before begin(), so the checks below show that begin() itself makes it
    // visible and starts the timer.
    spinner->hide();
    QVERIFY(!spinner->isTimerRunning());

    spinner->begin();
    QVERIFY(spinner->isVisible());
    QVERIFY(spinner->isRotating());
    QVERIFY(spinner->isTimerRunning());
    QList<double> angles;
    for (int i = 0; i < 12; ++i) {
        spinner->onRotateTimer();
        angles << spinner->angle();
    }
    // Twelve steps of 30 degrees make a full turn, so the twelfth step wraps 360 back to 0.
    QCOMPARE(angles, (QList<double>{30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 0}));

    // One more step brings the angle to 30. The stop and begin that follow must keep it rather
    // than reset it to 0.
    spinner->onRotateTimer();
    spinner->stop();
    QVERIFY(!spinner->isVisible());
    QVERIFY(!spinner->isTimerRunning());
    spinner->begin();
    QCOMPARE(spinner->angle(), 30.0); // goes on where it stopped

    parent.hide(); // a hidden ancestor stops the timer, showing it again restarts it
    QVERIFY(!spinner->isTimerRunning());
    parent.show();
    QVERIFY(spinner->isTimerRunning());
}

// Renders into a transparent image, with a translucent background so the widget adds nothing
// opaque. The centre pixel stays at alpha 0 while the spinner is idle and turns the pixmap's blue
// once begin() runs.
void tst_FileRow::spinnerPaintsNothingWhileNotRotating()
{
    CRotateLabel spinner;
    spinner.resize(24, 24);
    QPixmap blue(24, 24);
    blue.fill(Qt::blue);
    spinner.setPixmap(blue);
    spinner.setAttribute(Qt::WA_TranslucentBackground);

    QImage idle(24, 24, QImage::Format_ARGB32);
    idle.fill(Qt::transparent);
    spinner.render(&idle, QPoint(), QRegion(), QWidget::DrawChildren);
    QCOMPARE(idle.pixelColor(12, 12).alpha(), 0);

    spinner.begin();
    QImage turning(24, 24, QImage::Format_ARGB32);
    turning.fill(Qt::transparent);
    spinner.render(&turning, QPoint(), QRegion(), QWidget::DrawChildren);
    QCOMPARE(turning.pixelColor(12, 12), QColor(Qt::blue));
}

void tst_FileRow::markReportsEveryHide()
{
    QWidget row;
    auto* mark = new MyMarkButton(&row);
    row.show();
    // Counts buttonHide emissions. Only a real change from shown to hidden counts, including one
    // caused by an ancestor.
    QSignalSpy hides(mark, &MyMarkButton::buttonHide);

    mark->hide();
    QCOMPARE(hides.count(), 1);
    mark->hide(); // already hidden: no event
    QCOMPARE(hides.count(), 1);
    mark->show();
    QCOMPARE(hides.count(), 1);
    row.hide(); // an ancestor hidden
    QCOMPARE(hides.count(), 2);
}

void tst_FileRow::rowShowsTheFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("pagesShown");

    QTest::newRow("plain file") << "report.pdf" << "" << true;
    QTest::newRow("suffix in capitals") << "REPORT.PDF" << "" << true;
    // Only a name ending in .pdf, in any case, shows the pages label; ".pdfx" does not.
    QTest::newRow("suffix containing pdf") << "scan.pdfx" << "" << false;
    // Encrypted with the password "pw". Its row shows the decrypt button and the lock icon instead
    // of the setting button.
    QTest::newRow("locked file") << "locked.pdf" << "pw" << true;
    QTest::newRow("long name") << "a very long file name that cannot be shown whole in its row.pdf" << "" << true;
}

void tst_FileRow::rowShowsTheFile()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(bool, pagesShown);

    auto item = makeItem(name, password);
    QVERIFY(item);
    FileItemWidget row(item.get());
    row.show();
    const bool locked = !password.isEmpty();

    const QString shownName = child<QLabel>(&row, "label_name")->text();
    // Names wider than 150 pixels are elided with an ellipsis (U+2026) and keep at least their
    // first and last three characters.
    if (QFontMetrics(child<QLabel>(&row, "label_name")->font()).horizontalAdvance(name) > 150) {
        QVERIFY2(shownName.contains(QChar(0x2026)) && shownName.startsWith(name.left(3)) &&
                     shownName.endsWith(name.right(3)), qPrintable(shownName));
    } else {
        QCOMPARE(shownName, name);
    }
    QCOMPARE(child<QLabel>(&row, "label_size")->text(), item->formatBytesOfFile());
    // A locked row reads "1 Pages" until it is unlocked; an open one shows the fixture's 2.
    QCOMPARE(child<QLabel>(&row, "label_pages")->text(), QStringLiteral("%1 Pages").arg(locked ? 1 : 2));
    QCOMPARE(child<QLabel>(&row, "label_pages")->isVisible(), pagesShown);
    QCOMPARE(child<QPushButton>(&row, "btn_decrypt")->isVisible(), locked);
    QCOMPARE(child<QPushButton>(&row, "btn_compressSetting")->isVisible(), !locked);
    QCOMPARE(child<QPushButton>(&row, "btn_icon")->property("fileIcon").toString(),
             locked ? QStringLiteral("PDFLock-3x.png") : QStringLiteral("PDF-3x.png"));
    QVERIFY(!child<MyMarkButton>(&row, "btn_convert_finished")->isVisible());
    QVERIFY(!child<CRotateLabel>(&row, "label_waiting")->isVisible());

    if (!locked) { // the icon opens the file itself
        child<QPushButton>(&row, "btn_icon")->click();
        QCOMPARE(m_opened.opened, QList<QUrl>{QUrl::fromLocalFile(item->filePath())});
    }
}

void tst_FileRow::passwordDialogWhileModal_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("open password") << "right";
    QTest::newRow("owner password") << "owner-secret";
}

void tst_FileRow::passwordDialogWhileModal()
{
    QFETCH(QString, password);
    auto item = makeItem(QStringLiteral("secret.pdf"), QStringLiteral("right"));
    QVERIFY(item && item->isEncrypted());
    FileItemWidget row(item.get());
    row.show();
    QSignalSpy unlocked(&row, &FileItemWidget::decryptionSuccess);

    // Cancel first: nothing changes.
    whenModalShown([](QWidget* dialog) { child<QPushButton>(dialog, "btn_cancel")->click(); });
    // The click blocks in the dialog's exec() until the cancel callback closes it, so the checks
    // below run with the dialog gone.
    child<QPushButton>(&row, "btn_decrypt")->click();
    QVERIFY(item->isEncrypted());
    QCOMPARE(unlocked.count(), 0);

    // Collects the dialog's state step by step. Expected: label "Open password"; Return with an
    // empty field shows the error ("1"); typing hides it ("0"); Enter with "wrong" shows it again
    // ("1"); Escape leaves the dialog open ("1"); setText hides the error ("0").
    QStringList seen;
    whenModalShown([&seen, password](QWidget* dialog) {
        auto* field = child<QLineEdit>(dialog, "lineEdit_password");
        auto* error = child<QLabel>(dialog, "label_incorrect_pwd");
        seen << child<QLabel>(dialog, "label")->text();
        QTest::keyClick(dialog, Qt::Key_Return); // empty password
        seen << QString::number(error->isVisible());
        QTest::keyClicks(field, QStringLiteral("wrong"));
        seen << QString::number(error->isVisible());
        QTest::keyClick(dialog, Qt::Key_Enter);
        seen << QString::number(error->isVisible());
        QTest::keyClick(dialog, Qt::Key_Escape); // ignored
        seen << QString::number(dialog->isVisible());
        // Setting the text directly must clear the error just as typing does.
        field->setText(password);
        seen << QString::number(error->isVisible());
        child<QPushButton>(dialog, "btn_ok")->click();
    });
    child<QPushButton>(&row, "btn_icon")->click(); // a locked file's icon asks for the password too
    QCOMPARE(seen, (QStringList{"Open password", "1", "0", "1", "1", "0"}));

    // Once unlocked, the row shows the open file: 2 pages, no decrypt button, the setting button
    // and the plain icon.
    QVERIFY(!item->isEncrypted());
    QCOMPARE(unlocked.count(), 1);
    QCOMPARE(child<QLabel>(&row, "label_pages")->text(), QStringLiteral("2 Pages"));
    QVERIFY(!child<QPushButton>(&row, "btn_decrypt")->isVisible());
    QVERIFY(child<QPushButton>(&row, "btn_compressSetting")->isVisible());
    QCOMPARE(child<QPushButton>(&row, "btn_icon")->property("fileIcon").toString(), QStringLiteral("PDF-3x.png"));
}

void tst_FileRow::resultMarkAndReveal()
{
    auto item = makeItem(QStringLiteral("done.pdf"));
    FileItemWidget row(item.get());
    row.show();
    auto* mark = child<MyMarkButton>(&row, "btn_convert_finished");
    auto* spinner = child<CRotateLabel>(&row, "label_waiting");

    // The signals emitted below act as a finished compression: the new name and size, the output
    // path, then exit code 0.
    item->startProcess();
    QVERIFY(spinner->isVisible() && spinner->isRotating());
    const QString output = m_tmp.filePath(QStringLiteral("out/done.pdf"));
    emit item->CompressedInfo(QStringLiteral("done.pdf"), QStringLiteral("12.5 KB"));
    emit item->outputFileSignal(output);
    item->fileProcessFinished(0);
    QVERIFY(!spinner->isVisible());
    QVERIFY(mark->isVisible() && mark->isEnabled());
    QCOMPARE(child<QLabel>(&row, "label_newName")->text(), QStringLiteral("done.pdf"));
    QCOMPARE(child<QLabel>(&row, "label_newSize")->text(), QStringLiteral("12.5 KB"));
    QVERIFY(!item->isUntreated());

    // The mark opens the folder that holds the output, not the output file itself.
    mark->click();
    QCOMPARE(m_opened.opened, QList<QUrl>{QUrl::fromLocalFile(m_tmp.filePath(QStringLiteral("out")))});

    // A failure: the disabled mark cannot be clicked, and stays under the spinner of a new run.
    item->fileProcessFinished(-100);
    // Exit code -100 fails the run: the mark stays visible but disabled, and the item is untreated
    // again.
    QVERIFY(mark->isVisible() && !mark->isEnabled());
    QVERIFY(item->isUntreated());
    item->startProcess();
    QVERIFY(mark->isVisible() && spinner->isVisible());
}

void tst_FileRow::applyToAllResetsEveryShownMark()
{
    auto first = makeItem(QStringLiteral("one.pdf"));
    auto second = makeItem(QStringLiteral("two.pdf"));
    auto third = makeItem(QStringLiteral("three.pdf"));
    QWidget list;
    auto* rowOne = new FileItemWidget(first.get(), &list);
    auto* rowTwo = new FileItemWidget(second.get(), &list);
    {
        FileItemWidget gone(third.get(), &list); // deleted before the setting is applied
    }
    // The row for three.pdf is already destroyed, so applying to all below also covers a row that
    // no longer exists.
    list.show();
    first->fileProcessFinished(0);
    second->fileProcessFinished(0);
    emit second->CompressedInfo(QStringLiteral("two.pdf"), QStringLiteral("1 KB"));
    QVERIFY(!first->isUntreated() && !second->isUntreated());

    whenModalShown([](QWidget* dialog) {
        child<QRadioButton>(dialog, "btn_low")->setChecked(true);
        child<QCheckBox>(dialog, "checkBoxApplyToAll")->setChecked(true);
        child<QPushButton>(dialog, "btn_ok")->click();
    });
    child<QPushButton>(rowOne, "btn_compressSetting")->click();

    // Both rows are reset, though only the first row's dialog was confirmed.
    QVERIFY(first->isUntreated() && second->isUntreated());
    QVERIFY(!child<MyMarkButton>(rowTwo, "btn_convert_finished")->isVisible());
    QCOMPARE(child<QLabel>(rowTwo, "label_newName")->text(), QString());
    QVERIFY(CompressSettingWidget::ms_applyToAll);
    QCOMPARE(rowTwo->getOption().mode, LowCompression); // the shared setting holds for every row
    QCOMPARE(AppPreferences::getInstance()->getCompressOption(), int(LowCompression));
}

void tst_FileRow::cancelledSettingStillResetsItsRow()
{
    auto item = makeItem(QStringLiteral("cancel.pdf"));
    FileItemWidget row(item.get());
    row.show();
    item->fileProcessFinished(0);
    emit item->CompressedInfo(QStringLiteral("cancel.pdf"), QStringLiteral("1 KB"));

    whenModalShown([](QWidget* dialog) {
        child<QRadioButton>(dialog, "btn_low")->setChecked(true);
        child<QPushButton>(dialog, "btn_cancel")->click();
    });
    child<QPushButton>(&row, "btn_compressSetting")->click();
    // Opening the dialog resets the row even when it is cancelled. The low choice made before
    // cancelling is neither stored nor taken by the row.
    QVERIFY(item->isUntreated());
    QVERIFY(!child<MyMarkButton>(&row, "btn_convert_finished")->isVisible());
    QCOMPARE(child<QLabel>(&row, "label_newSize")->text(), QString());
    QCOMPARE(row.getOption().mode, HighCompression); // nothing stored
    QCOMPARE(AppPreferences::getInstance()->getCompressOption(), 0);
}

void tst_FileRow::lastCustomLevelIsKept()
{
    CompressSettingWidget dialog;
    whenModalShown([](QWidget* shown) {
        child<QRadioButton>(shown, "btn_custom")->setChecked(true);
        QVERIFY(child<QSlider>(shown, "customSlider")->isEnabled());
        child<QSlider>(shown, "customSlider")->setValue(8);
        child<QRadioButton>(shown, "btn_low")->setChecked(true);
        QVERIFY(!child<QSlider>(shown, "customSlider")->isEnabled());
        child<QPushButton>(shown, "btn_ok")->click();
    });
    // initUi runs before exec(). The callback set above does its work once exec() shows the
    // dialog.
    dialog.initUi();
    dialog.exec();
    QCOMPARE(dialog.getCompressOption().mode, LowCompression);
    // Choosing low after moving the slider keeps level 8 beside the low mode, and the level is
    // stored too.
    QCOMPARE(dialog.getCompressOption().level, quint16(8));
    QCOMPARE(AppPreferences::getInstance()->getCompressLevel(), 8);

    // A dialog made later starts from the stored choice, the slider disabled at the level.
    CompressSettingWidget later;
    later.initUi();
    QVERIFY(child<QRadioButton>(&later, "btn_low")->isChecked());
    QVERIFY(!child<QSlider>(&later, "customSlider")->isEnabled());
    QCOMPARE(child<QSlider>(&later, "customSlider")->value(), 8);
    child<QRadioButton>(&later, "btn_custom")->setChecked(true);
    QVERIFY(child<QSlider>(&later, "customSlider")->isEnabled());
}

void tst_FileRow::storedSettingOutsideTheRange_data()
{
    QTest::addColumn<int>("storedMode");
    QTest::addColumn<int>("storedLevel");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("level");
    QTest::newRow("unknown mode is custom") << 7 << 6 << int(CustomCompression) << 6;
    QTest::newRow("negative mode is custom") << -1 << 3 << int(CustomCompression) << 3;
    // Levels are clamped to 1..10, so 42 becomes 10 and 0 becomes 1. A mode outside the known
    // values, such as 7 or -1, becomes custom and keeps its level.
    QTest::newRow("level above ten") << 3 << 42 << int(CustomCompression) << 10;
    QTest::newRow("level zero") << 1 << 0 << int(MediumCompression) << 1;
}

void tst_FileRow::storedSettingOutsideTheRange()
{
    QFETCH(int, storedMode);
    QFETCH(int, storedLevel);
    QFETCH(int, mode);
    QFETCH(int, level);
    AppPreferences::getInstance()->setCompressOption(storedMode);
    AppPreferences::getInstance()->setCompressLevel(storedLevel);

    CompressSettingWidget dialog;
    // No initUi here: the constructor alone already reflects the corrected stored setting.
    QCOMPARE(int(dialog.getCompressOption().mode), mode);
    QCOMPARE(int(dialog.getCompressOption().level), level);
    QCOMPARE(child<QRadioButton>(&dialog, "btn_custom")->isChecked(), mode == CustomCompression);
    QCOMPARE(child<QSlider>(&dialog, "customSlider")->value(), level);
}

void tst_FileRow::unopenedRowGivesTheStoredSetting()
{
    AppPreferences::getInstance()->setCompressOption(MediumCompression);
    AppPreferences::getInstance()->setCompressLevel(7);
    auto item = makeItem(QStringLiteral("unopened.pdf"));
    // Counted before the row is built, to show at the end that building the row adds no dialog.
    const int dialogsBefore = MainWindow::instance()->findChildren<CompressSettingWidget*>().size();
    FileItemWidget row(item.get());

    // A later confirmation elsewhere changes the stored setting, not this row's.
    AppPreferences::getInstance()->setCompressOption(LowCompression);
    AppPreferences::getInstance()->setCompressLevel(2);
    // The row keeps the setting stored when it was made (medium, 7), not the values stored after
    // it.
    QCOMPARE(row.getOption().mode, MediumCompression);
    QCOMPARE(row.getOption().level, quint16(7));

    CompressSettingWidget::ms_applyToAll = true;
    CompressSettingWidget::ms_compressLevel = CompressionOption{CustomCompression, 9};
    // While applyToAll is on, the row reports the shared ms_compressLevel instead of its own.
    QCOMPARE(row.getOption().mode, CustomCompression);
    QCOMPARE(row.getOption().level, quint16(9));

    QVERIFY(!row.hasSettingWidget());
    QCOMPARE(MainWindow::instance()->findChildren<CompressSettingWidget*>().size(), dialogsBefore);
}

void tst_FileRow::firstOpeningShowsWhatAnEagerDialogWould_data()
{
    QTest::addColumn<int>("storedMode");
    QTest::addColumn<int>("storedLevel");
    QTest::addColumn<int>("laterMode"); // stored after the row was made; -1: unchanged
    QTest::addColumn<bool>("applyToAll");
    QTest::newRow("stored setting") << int(MediumCompression) << 4 << -1 << false;
    QTest::newRow("stored custom level") << int(CustomCompression) << 8 << -1 << false;
    QTest::newRow("stored setting changed after the row was made") << int(LowCompression) << 6
                                                                   << int(HighCompression) << false;
    QTest::newRow("apply to all in force") << int(HighCompression) << 5 << int(LowCompression) << true;
}

void tst_FileRow::firstOpeningShowsWhatAnEagerDialogWould()
{
    QFETCH(int, storedMode);
    QFETCH(int, storedLevel);
    QFETCH(int, laterMode);
    QFETCH(bool, applyToAll);
    AppPreferences::getInstance()->setCompressOption(storedMode);
    AppPreferences::getInstance()->setCompressLevel(storedLevel);
    auto item = makeItem(QStringLiteral("lazy.pdf"));
    FileItemWidget row(item.get());
    // Built right after the row, before the stored setting changes and applyToAll is set. Its
    // initUi runs only later, like the row's own dialog, which exists only once the button is
    // clicked.
    CompressSettingWidget eager(MainWindow::instance()); // what the row used to make with itself
    row.show();
    if (laterMode >= 0) {
        AppPreferences::getInstance()->setCompressOption(laterMode);
        AppPreferences::getInstance()->setCompressLevel(1);
    }
    CompressSettingWidget::ms_applyToAll = applyToAll;
    CompressSettingWidget::ms_compressLevel = CompressionOption{CustomCompression, 3};

    // Captures what the user sees: the four mode buttons, the apply-to-all box, the slider's value
    // and state, the label's state, the title, and whether the main window is the parent.
    const auto state = [](QWidget* dialog) {
        QStringList shown;
        for (const char* name : {"btn_high", "btn_medium", "btn_low", "btn_custom", "checkBoxApplyToAll"})
            shown << QString::number(child<QAbstractButton>(dialog, name)->isChecked());
        auto* slider = child<QSlider>(dialog, "customSlider");
        shown << QString::number(slider->value()) << QString::number(slider->isEnabled())
              << QString::number(child<QLabel>(dialog, "sliderLabel")->isEnabled()) << dialog->windowTitle()
              << QString::number(dialog->parentWidget() == MainWindow::instance());
        return shown;
    };
    eager.initUi();
    const QStringList expected = state(&eager);
    QStringList shown;
    whenModalShown([&shown, &state](QWidget* dialog) {
        shown = state(dialog);
        child<QPushButton>(dialog, "btn_cancel")->click();
    });
    child<QPushButton>(&row, "btn_compressSetting")->click();
    // The row's dialog, built only now, must match the eager one item for item, and the row's
    // option must match it too.
    QCOMPARE(shown, expected);
    QVERIFY(row.hasSettingWidget());
    QCOMPARE(row.getOption().mode, eager.getCompressOption().mode);
    QCOMPARE(row.getOption().level, eager.getCompressOption().level);

    // The row owns its dialog: they go together.
    auto other = std::make_unique<FileItemWidget>(item.get());
    // settingWidget() gives the second row a dialog. The QPointer turns null once that dialog is
    // deleted, so the check after reset() shows it dies with its row.
    QPointer<CompressSettingWidget> otherDialog = other->settingWidget();
    QVERIFY(otherDialog);
    other.reset();
    QVERIFY(!otherDialog);
}

void tst_FileRow::rowDestroyedWithItsMarkShown()
{
    auto item = makeItem(QStringLiteral("shown.pdf"));
    auto row = std::make_unique<FileItemWidget>(item.get());
    row->show();
    // A successful run shows the mark. Destroying the row hides it, and that hide emits buttonHide
    // like any other.
    item->fileProcessFinished(0);
    QVERIFY(child<MyMarkButton>(row.get(), "btn_convert_finished")->isVisible());
    QVERIFY(!item->isUntreated());

    // Destroying a shown row hides its parts, the mark among them; that withdraws no result.
    row.reset();
    QVERIFY(!item->isUntreated());
}

// QTEST_MAIN builds a QApplication, which the widgets and modal dialogs need.
QTEST_MAIN(tst_FileRow)
#include "tst_FileRow.moc"
