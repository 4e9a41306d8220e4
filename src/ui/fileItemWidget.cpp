/*
 * Shows one FileItem as a list row and passes events between it and the user. The item's
 * processing signal starts the spinner, and processFinishedSignal swaps the spinner for the result
 * mark. outputFileSignal stores the path that the mark reveals, and a PDF item's CompressedInfo
 * fills in the new name and size. Hiding the mark runs changeProcessedState, which clears the
 * item's completion mark and the result labels. The row holds its compression setting in
 * m_ownOption until its dialog is first made, and in the dialog after that.
 */
#include "fileItemWidget.h"
#include "ui_fileItemWidget.h"

#include "CompressSettingWidget.h"
#include "EnterPassword.h"
#include "FileItem.h"
#include "FileReveal.h"
#include "MultiLanguage.h"
#include "PDFFileItem.h"
#include "SignalTransferStation.h"
#include "mainwindow.h"

#include <QDesktopServices>
#include <QStyle>
#include <QUrl>

FileItemWidget::FileItemWidget(FileItem* item, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::FileItemWidget)
    , m_fileItem(item)
    , m_ownOption(CompressSettingWidget::storedOption())
{
    ui->setupUi(this);
    initUi();

    connect(ui->btn_icon, &QPushButton::clicked, this, &FileItemWidget::btn_icon_clicked);
    connect(m_fileItem, &FileItem::processFinishedSignal, this, &FileItemWidget::processFinished);
    connect(m_fileItem, &FileItem::processing, this, &FileItemWidget::startProcess);
    connect(m_fileItem, &FileItem::outputFileSignal, this, &FileItemWidget::saveOutputFilePath);
    connect(ui->btn_convert_finished, &MyMarkButton::buttonHide, this, &FileItemWidget::changeProcessedState);
    connect(ui->btn_decrypt, &QPushButton::clicked, this, &FileItemWidget::pdfDecrypt);
    connect(ui->btn_compressSetting, &QPushButton::clicked, this, &FileItemWidget::openCompressSetting);
    connect(ui->btn_convert_finished, &QPushButton::clicked, this, &FileItemWidget::openOutpuFilePath);
    // Every row hides its mark when the station relays changeProcessedState, for instance after a
    // setting is applied to all rows.
    connect(SignalTransferStation::instance(), &SignalTransferStation::changeProcessedState, this,
            [this] { ui->btn_convert_finished->hide(); }, Qt::DirectConnection);
    // Only PDF items report a compressed name and size; for other items those labels stay empty.
    if (auto* pdfItem = qobject_cast<PDFFileItem*>(m_fileItem))
        connect(pdfItem, &PDFFileItem::CompressedInfo, this, &FileItemWidget::showCompressedInfo);
    connect(MultiLanguage::instance(), &MultiLanguage::languageChanged, this, [this] { setPagesText(); });
}

FileItemWidget::~FileItemWidget()
{
    // A widget being destroyed hides its children; that hide withdraws no result, and the form
    // is gone before it comes.
    disconnect(ui->btn_convert_finished, &MyMarkButton::buttonHide, this, &FileItemWidget::changeProcessedState);
    // If the main window already deleted the dialog, the QPointer is null and this delete does
    // nothing.
    delete m_settingWidget;
    delete ui;
}

// The :disabled rule on btn_convert_finished is what shows the failure image, because
// processFinished disables the mark for a nonzero code.
QString FileItemWidget::sharedStyleSheet()
{
    // The row's look in one sheet, rule for rule what the row and its parts would otherwise each
    // carry. A sheet of the row's own would be parsed, and its images decoded, once per row.
    // Nearer sheets won over farther ones there; here the more specific rule wins instead: the
    // spinner's own background is more specific than its frame's.
    return QStringLiteral(
        "FileItemWidget, FileItemWidget QWidget{font-size:12px}"
        "FileItemWidget #frame_left, FileItemWidget #frame_left *{background-color: rgba(255, 255, 255, 0);}"
        "FileItemWidget #frame_right, FileItemWidget #frame_right *{background-color: rgba(255, 255, 255, 0);}"
        "FileItemWidget #frame_2, FileItemWidget #frame_2 *{border:none;}"
        "FileItemWidget CRotateLabel#label_waiting{background-color: transparent;}"
        // The file icon follows the item's icon name, kept in the button's "fileIcon" property.
        "FileItemWidget QPushButton#btn_icon{border:none;image:url(:/resource/PDF-3x.png);"
        "background-color:rgba(255, 255, 255, 0);}"
        "FileItemWidget QPushButton#btn_icon:pressed{image:url(:/resource/Pressed-PDF-3x.png);}"
        "FileItemWidget QPushButton#btn_icon[fileIcon=\"PDFLock-3x.png\"]{image:url(:/resource/PDFLock-3x.png);}"
        "FileItemWidget QPushButton#btn_icon[fileIcon=\"PDFLock-3x.png\"]:pressed"
        "{image:url(:/resource/Pressed-PDFLock-3x.png);}"
        "FileItemWidget QPushButton#btn_decrypt{image: url(:/resource/lock.png);}"
        "FileItemWidget QPushButton#btn_decrypt:pressed{image: url(:/resource/lock-pressed.png);}"
        "FileItemWidget QPushButton#btn_compressSetting{image: url(:/resource/pic_ocr_editSeting-3x.png);}"
        "FileItemWidget QPushButton#btn_compressSetting:pressed{image: url(:/resource/pic_ocr_editSeting-pressed.png);}"
        "FileItemWidget QPushButton#btn_convert_finished{image: url(:/resource/finished-3x.png);border:none;}"
        "FileItemWidget QPushButton#btn_convert_finished:pressed{image: url(:/resource/finished-pressed.png);}"
        "FileItemWidget QPushButton#btn_convert_finished:disabled{image: url(:/resource/pic_failed-3x.png);}");
}

CompressSettingWidget* FileItemWidget::settingWidget()
{
    if (!m_settingWidget) {
        // Made from m_ownOption, so the first opening starts from the setting stored when the row
        // was made.
        m_settingWidget = new CompressSettingWidget(m_ownOption, MainWindow::instance()); // deleted by this row
        // Apply to all goes out through the station, so every row, this one included, hides its
        // result mark.
        connect(m_settingWidget, &CompressSettingWidget::settingApplyToAll, SignalTransferStation::instance(),
                &SignalTransferStation::changeProcessedState);
    }
    return m_settingWidget;
}

CompressionOption& FileItemWidget::getOption()
{
    // Before the dialog exists, optionInForce decides; after that the dialog's own option is
    // returned. The result is a reference, so a caller's change alters that setting in place.
    return m_settingWidget ? m_settingWidget->getCompressOption() : CompressSettingWidget::optionInForce(m_ownOption);
}

void FileItemWidget::initUi()
{
    // Spinner and mark keep their space while hidden, so showing either during a run does not
    // shift the row's other widgets.
    for (QWidget* placeHolder : {static_cast<QWidget*>(ui->btn_convert_finished), static_cast<QWidget*>(ui->label_waiting)}) {
        placeHolder->hide();
        QSizePolicy policy = placeHolder->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        placeHolder->setSizePolicy(policy);
    }
    setIconImages(m_fileItem->getFileIcon());
    // Elided in the middle to the label's current width, so both the start and the end of the name
    // stay visible.
    ui->label_name->setText(ui->label_name->fontMetrics().elidedText(m_fileItem->fileName(), Qt::ElideMiddle,
                                                                     ui->label_name->width()));
    ui->label_size->setText(m_fileItem->formatBytesOfFile());
    setPagesText();
    if (m_fileItem->fileType().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        ui->label_pages->hide();
    const bool locked = m_fileItem->isEncrypted();
    // A locked file shows the lock instead of the settings button; pdfDecrypt swaps them once the
    // file is unlocked.
    ui->btn_decrypt->setVisible(locked);
    ui->btn_compressSetting->setVisible(!locked);
}

void FileItemWidget::setIconImages(const QString& iconName)
{
    // The shared rules pick the images by this property; a button already polished takes a
    // change only when polished again.
    QPushButton* icon = ui->btn_icon;
    if (icon->property("fileIcon").toString() == iconName)
        return;
    icon->setProperty("fileIcon", iconName);
    // An unpolished button reads the property when it is first polished, so only an already
    // polished one has to be redone.
    if (icon->testAttribute(Qt::WA_WState_Polished)) {
        icon->style()->unpolish(icon);
        icon->style()->polish(icon);
        icon->update();
    }
}

void FileItemWidget::setPagesText()
{
    ui->label_pages->setText(tr("%1 Pages").arg(m_fileItem->pageCount()));
}

void FileItemWidget::btn_icon_clicked()
{
    // For a locked file, the icon asks for the password instead of opening the file.
    if (m_fileItem->isEncrypted())
        pdfDecrypt();
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(m_fileItem->filePath()));
}

void FileItemWidget::pdfDecrypt()
{
    EnterPassword::showWidget(qobject_cast<PDFFileItem*>(m_fileItem));
    // If the item is still encrypted after the dialog, the row is left unchanged.
    if (m_fileItem->isEncrypted())
        return;
    setIconImages(QStringLiteral("PDF-3x.png"));
    setPagesText();
    ui->btn_decrypt->hide();
    ui->btn_compressSetting->show();
    // MainWindow listens for this and re-evaluates whether the compress button may be enabled.
    emit decryptionSuccess();
}

void FileItemWidget::startProcess()
{
    ui->label_waiting->begin();
}

void FileItemWidget::processFinished(int code)
{
    ui->label_waiting->stop();
    // Code 0 leaves the mark enabled with the finished image; any other code disables it, so it
    // shows the failure image and a click reveals nothing.
    ui->btn_convert_finished->setEnabled(code == 0);
    ui->btn_convert_finished->show();
}

void FileItemWidget::showCompressedInfo(const QString& name, const QString& size)
{
    ui->label_newName->setText(
        ui->label_newName->fontMetrics().elidedText(name, Qt::ElideMiddle, ui->label_newName->width()));
    ui->label_newSize->setText(size);
}

void FileItemWidget::saveOutputFilePath(const QString& path)
{
    m_outputFilePath = path;
}

void FileItemWidget::openOutpuFilePath()
{
    // Reveals whatever outputFileSignal last stored; before any signal the path is empty.
    FileReveal::reveal(m_outputFilePath);
}

void FileItemWidget::changeProcessedState()
{
    m_fileItem->changeProcessCompletionMark();
    ui->label_newName->clear();
    ui->label_newSize->clear();
}

void FileItemWidget::openCompressSetting()
{
    m_fileItem->changeProcessCompletionMark();
    // Hiding the mark emits buttonHide, which also runs changeProcessedState.
    ui->btn_convert_finished->hide();
    CompressSettingWidget* dialog = settingWidget();
    // The dialog's initUi runs before every exec, not only when the dialog is made.
    dialog->initUi();
    dialog->exec();
}
