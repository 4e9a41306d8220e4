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
#include <QUrl>

FileItemWidget::FileItemWidget(FileItem* item, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::FileItemWidget)
    , m_fileItem(item)
{
    ui->setupUi(this);
    m_settingWidget = new CompressSettingWidget(MainWindow::instance()); // lives with the main window
    initUi();

    connect(ui->btn_icon, &QPushButton::clicked, this, &FileItemWidget::btn_icon_clicked);
    connect(m_fileItem, &FileItem::processFinishedSignal, this, &FileItemWidget::processFinished);
    connect(m_fileItem, &FileItem::processing, this, &FileItemWidget::startProcess);
    connect(m_fileItem, &FileItem::outputFileSignal, this, &FileItemWidget::saveOutputFilePath);
    connect(ui->btn_convert_finished, &MyMarkButton::buttonHide, this, &FileItemWidget::changeProcessedState);
    connect(ui->btn_decrypt, &QPushButton::clicked, this, &FileItemWidget::pdfDecrypt);
    connect(ui->btn_compressSetting, &QPushButton::clicked, this, &FileItemWidget::openCompressSetting);
    connect(ui->btn_convert_finished, &QPushButton::clicked, this, &FileItemWidget::openOutpuFilePath);
    SignalTransferStation* relay = SignalTransferStation::instance();
    connect(m_settingWidget, &CompressSettingWidget::settingApplyToAll, relay,
            &SignalTransferStation::changeProcessedState);
    connect(relay, &SignalTransferStation::changeProcessedState, this,
            [this] { ui->btn_convert_finished->hide(); }, Qt::DirectConnection);
    if (auto* pdfItem = qobject_cast<PDFFileItem*>(m_fileItem))
        connect(pdfItem, &PDFFileItem::CompressedInfo, this, &FileItemWidget::showCompressedInfo);
    connect(MultiLanguage::instance(), &MultiLanguage::languageChanged, this, [this] { setPagesText(); });
}

FileItemWidget::~FileItemWidget()
{
    delete ui;
}

CompressionOption& FileItemWidget::getOption()
{
    return m_settingWidget->getCompressOption();
}

void FileItemWidget::initUi()
{
    for (QWidget* placeHolder : {static_cast<QWidget*>(ui->btn_convert_finished), static_cast<QWidget*>(ui->label_waiting)}) {
        placeHolder->hide();
        QSizePolicy policy = placeHolder->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        placeHolder->setSizePolicy(policy);
    }
    setStyleSheet(QStringLiteral("QWidget{font-size:12px}"));
    setIconImages(m_fileItem->getFileIcon());
    ui->label_name->setText(ui->label_name->fontMetrics().elidedText(m_fileItem->fileName(), Qt::ElideMiddle,
                                                                     ui->label_name->width()));
    ui->label_size->setText(m_fileItem->formatBytesOfFile());
    setPagesText();
    if (m_fileItem->fileType().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        ui->label_pages->hide();
    const bool locked = m_fileItem->isEncrypted();
    ui->btn_decrypt->setVisible(locked);
    ui->btn_compressSetting->setVisible(!locked);
}

void FileItemWidget::setIconImages(const QString& iconName)
{
    ui->btn_icon->setStyleSheet(QStringLiteral("QPushButton#btn_icon{border:none;image:url(:/resource/%1);"
                                               "background-color:rgba(255, 255, 255, 0);}"
                                               "QPushButton#btn_icon:pressed{image:url(:/resource/Pressed-%1);}")
                                    .arg(iconName));
}

void FileItemWidget::setPagesText()
{
    ui->label_pages->setText(tr("%1 Pages").arg(m_fileItem->pageCount()));
}

void FileItemWidget::btn_icon_clicked()
{
    if (m_fileItem->isEncrypted())
        pdfDecrypt();
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(m_fileItem->filePath()));
}

void FileItemWidget::pdfDecrypt()
{
    EnterPassword::showWidget(qobject_cast<PDFFileItem*>(m_fileItem));
    if (m_fileItem->isEncrypted())
        return;
    setIconImages(QStringLiteral("PDF-3x.png"));
    setPagesText();
    ui->btn_decrypt->hide();
    ui->btn_compressSetting->show();
    emit decryptionSuccess();
}

void FileItemWidget::startProcess()
{
    ui->label_waiting->begin();
}

void FileItemWidget::processFinished(int code)
{
    ui->label_waiting->stop();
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
    ui->btn_convert_finished->hide();
    m_settingWidget->initUi();
    m_settingWidget->exec();
}
