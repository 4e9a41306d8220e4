/*
 * Asks for the password of a locked file. showWidget() runs the dialog modally above the main
 * window. OK, or Enter, passes the typed text to PDFDecrypt(): success accepts the dialog, and
 * failure shows an error label that hides again on the next edit. The prompt names the open
 * password when a user password is required, and otherwise the print password.
 */
#include "EnterPassword.h"
#include "ui_EnterPassword.h"

#include "PDFFileItem.h"
#include "mainwindow.h"

#include <QKeyEvent>

void EnterPassword::showWidget(PDFFileItem* item)
{
    // Deletes itself when closed.
    auto* dialog = new EnterPassword(item, MainWindow::instance());
    dialog->exec();
}

EnterPassword::EnterPassword(PDFFileItem* item, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::EnterPassword)
    , m_fileItem(item)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    setStyleSheet(QStringLiteral("QWidget{font-size:12px}"));
    // Keeping the label's room while it is hidden stops the layout from shifting when the error
    // appears.
    QSizePolicy policy = ui->label_incorrect_pwd->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    ui->label_incorrect_pwd->setSizePolicy(policy);
    ui->label_incorrect_pwd->hide();
    ui->lineEdit_password->setFocus();

    connect(ui->lineEdit_password, &QLineEdit::textChanged, ui->label_incorrect_pwd, &QWidget::hide);
    connect(ui->btn_ok, &QPushButton::clicked, this, &EnterPassword::btn_ok_clicked);
    connect(ui->btn_cancel, &QPushButton::clicked, this, &EnterPassword::btn_cencel_clicked);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);

    // The user password is checked first. When neither password is reported, the label keeps its
    // text from the form.
    if (m_fileItem->IsUserPasswordRequired())
        ui->label->setText(tr("Open password"));
    else if (m_fileItem->IsMasterPasswordRequired())
        ui->label->setText(tr("Print password"));
}

EnterPassword::~EnterPassword()
{
    delete ui;
}

void EnterPassword::btn_ok_clicked()
{
    if (m_fileItem->PDFDecrypt(ui->lineEdit_password->text()))
        accept();
    else
        ui->label_incorrect_pwd->show();
}

void EnterPassword::btn_cencel_clicked()
{
    reject();
}

void EnterPassword::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        btn_ok_clicked();
    // Every other key, Escape included, is consumed: only Cancel or the close button dismiss.
}
