/*
 * Shows the product name and version in a self-deleting modal dialog above the main window. The
 * "More info" button opens the product page, with the stored language's path segment inserted by
 * multilingualLink().
 */
#include "QAbout.h"
#include "ui_QAbout.h"

#include "MultiLanguage.h"
#include "ProductConstants.h"
#include "mainwindow.h"

#include <QDebug>
#include <QDesktopServices>
#include <QPushButton>
#include <QUrl>

int QAbout::showAboutWindow()
{
    // Deletes itself when closed.
    auto* about = new QAbout(MainWindow::instance());
    // Returns exec()'s result code. The dialog pointer is not used once exec() has returned.
    return about->exec();
}

QAbout::QAbout(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::QAbout)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    // The product name keeps its own bold 15 px: a widget's own style sheet comes first.
    setStyleSheet(QStringLiteral("QLabel#lab_product{font-size:13px}"
                                 "QLabel#lab_version{font-size:13px;}"
                                 "QPushButton#btnMoreInfo{font-size:11px}"));
    ui->lab_product->setText(g_product_name);
    ui->lab_version->setText(tr("Version %1").arg(g_version));
    setAttribute(Qt::WA_DeleteOnClose);
    connect(ui->btnMoreInfo, &QPushButton::clicked, this, &QAbout::on_pushButton_clicked);
}

QAbout::~QAbout()
{
    qDebug() << "~QAbout";
    delete ui;
}

void QAbout::on_pushButton_clicked()
{
    const QString link = MultiLanguage::instance()->multilingualLink(g_link_product);
    // TolerantMode lets QUrl correct common mistakes in the link instead of rejecting it.
    QDesktopServices::openUrl(QUrl(link, QUrl::TolerantMode));
}
