#pragma once

#include "CompressionOption.h"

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
    FileItem* m_fileItem;                    // owned by the file list
    CompressSettingWidget* m_settingWidget;  // owned by the main window
    QString m_outputFilePath;
};
