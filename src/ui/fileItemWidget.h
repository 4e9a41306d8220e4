#pragma once

#include "CompressionOption.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class CompressSettingWidget;
class FileItem;
namespace Ui {
class FileItemWidget;
}

// One row of the file list: icon, name, size and pages of a file; its lock or settings button;
// the spinner while it is compressed and the result mark afterwards.
class FileItemWidget : public QWidget
{
    Q_OBJECT

public:
    FileItemWidget(FileItem* item, QWidget* parent = nullptr);
    ~FileItemWidget() override;

    // The setting in force for this row (the shared one while "Apply to all" is on).
    virtual CompressionOption& getOption();

    FileItem* fileItem() const { return m_fileItem; }
    // This row's setting dialog, made when it is first needed.
    CompressSettingWidget* settingWidget();
    bool hasSettingWidget() const { return !m_settingWidget.isNull(); }

    // The rules that draw the rows' images. Set once on the widget that holds the rows, they are
    // parsed once and each image is decoded once, however many rows there are.
    static QString sharedStyleSheet();

signals:
    void decryptionSuccess();

public slots:
    void processFinished(int code);
    void startProcess();
    void pdfDecrypt();
    void btn_icon_clicked();
    void changeProcessedState();
    void openCompressSetting();
    void showCompressedInfo(const QString& name, const QString& size);
    void openOutpuFilePath();
    void saveOutputFilePath(const QString& path);

private:
    void initUi();
    void setIconImages(const QString& iconName);
    void setPagesText();

    Ui::FileItemWidget* ui;
    FileItem* m_fileItem; // owned by the file list, which deletes it only after this row
    // Owned by this row (its parent is the main window, over which it opens); none until the row
    // first opens it. Until then the row keeps the stored setting as it was when the row was made,
    // which is what the dialog starts from.
    QPointer<CompressSettingWidget> m_settingWidget;
    CompressionOption m_ownOption;
    QString m_outputFilePath;
};
