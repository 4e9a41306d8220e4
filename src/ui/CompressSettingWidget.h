#pragma once

#include "CompressionOption.h"

#include <QDialog>

class QButtonGroup;
namespace Ui {
class CompressSettingWidget;
}

// The modal dialog in which a row's compression setting is chosen: three presets or a custom
// level, for this file or, with "Apply to all", for every file.
class CompressSettingWidget : public QDialog
{
    Q_OBJECT

public:
    // Starts from the setting stored in the settings file.
    explicit CompressSettingWidget(QWidget* parent = nullptr);
    // Starts from ownOption, the stored setting as it was when the dialog's row was made.
    explicit CompressSettingWidget(const CompressionOption& ownOption, QWidget* parent = nullptr);
    ~CompressSettingWidget() override;

    // The last confirmed setting from the settings file, made safe for the engine.
    static CompressionOption storedOption();
    // The setting in force for a dialog whose own setting is ownOption.
    static CompressionOption& optionInForce(CompressionOption& ownOption);

    // Shows the setting in force in the controls; called before every exec().
    void initUi();
    // The shared setting while "Apply to all" is in force, else this dialog's own.
    CompressionOption& getCompressOption();
    void btn_ok_clicked();
    void enableCustomSlider(bool on);
    void checkBoxApplyToAllChanged(bool on);

    static CompressionOption ms_compressLevel;
    static bool ms_applyToAll;

signals:
    void settingApplyToAll();

private:
    Ui::CompressSettingWidget* ui;
    QButtonGroup* m_buttonGroup;
    CompressionOption m_option;
};
