/*
 * Edits a compression setting per dialog (m_option) or, while "Apply to all" is on, the shared
 * static ms_compressLevel, which then takes over every dialog's setting in force. initUi() copies
 * the setting in force into the controls. OK writes the controls back into m_option, copies it to
 * the shared setting when the box is checked and emits settingApplyToAll, and always stores it in
 * the preferences. Cancel only hides the dialog, leaving every setting untouched.
 */
#include "CompressSettingWidget.h"
#include "ui_CompressSettingWidget.h"

#include "AppPreferences.h"
#include "MultiLanguage.h"

#include <QButtonGroup>

CompressionOption CompressSettingWidget::ms_compressLevel{HighCompression, 5};
bool CompressSettingWidget::ms_applyToAll = false;

// The settings file may have been edited by hand: an unknown mode is the custom one (as the
// engine treats it), and the level is kept within the slider's range.
CompressionOption CompressSettingWidget::storedOption()
{
    AppPreferences* preferences = AppPreferences::getInstance();
    const int mode = preferences->getCompressOption();
    CompressionOption option;
    // For example, a stored mode of 99 becomes CustomCompression, so button(mode) in initUi always
    // finds one of the four buttons.
    option.mode = mode >= HighCompression && mode <= CustomCompression ? CompressionMode(mode) : CustomCompression;
    // A level of 0 becomes 1, and 15 becomes 10.
    option.level = quint16(qBound(1, preferences->getCompressLevel(), 10));
    return option;
}

CompressionOption& CompressSettingWidget::optionInForce(CompressionOption& ownOption)
{
    // The result is a reference, so a write through it while "Apply to all" is on changes the
    // setting of every dialog at once.
    return ms_applyToAll ? ms_compressLevel : ownOption;
}

CompressSettingWidget::CompressSettingWidget(QWidget* parent)
    : CompressSettingWidget(storedOption(), parent)
{
}

CompressSettingWidget::CompressSettingWidget(const CompressionOption& ownOption, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::CompressSettingWidget)
    , m_option(ownOption)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    setStyleSheet(QStringLiteral("QWidget{font-size:12px}"));

    m_buttonGroup = new QButtonGroup(this);
    m_buttonGroup->addButton(ui->btn_high, HighCompression);
    m_buttonGroup->addButton(ui->btn_medium, MediumCompression);
    m_buttonGroup->addButton(ui->btn_low, LowCompression);
    m_buttonGroup->addButton(ui->btn_custom, CustomCompression);
    initUi();

    connect(ui->btn_ok, &QPushButton::clicked, this, &CompressSettingWidget::btn_ok_clicked);
    connect(ui->btn_cancel, &QPushButton::clicked, this, &QWidget::hide);
    connect(ui->btn_custom, &QRadioButton::toggled, this, &CompressSettingWidget::enableCustomSlider);
    connect(MultiLanguage::instance(), &MultiLanguage::languageChanged, this, [this] { ui->retranslateUi(this); });
}

CompressSettingWidget::~CompressSettingWidget()
{
    delete ui;
}

void CompressSettingWidget::initUi()
{
    enableCustomSlider(false);
    const CompressionOption& option = getCompressOption();
    m_buttonGroup->button(option.mode)->setChecked(true);
    ui->checkBoxApplyToAll->setChecked(ms_applyToAll);
    // If the custom button was already checked, setChecked(true) emits no toggled signal, so the
    // slider disabled above has to be enabled here.
    if (option.mode == CustomCompression)
        enableCustomSlider(true);
    ui->customSlider->setValue(option.level);
}

CompressionOption& CompressSettingWidget::getCompressOption()
{
    return optionInForce(m_option);
}

void CompressSettingWidget::btn_ok_clicked()
{
    m_option.mode = CompressionMode(m_buttonGroup->checkedId());
    m_option.level = quint16(ui->customSlider->value());
    // Unchecking the box ends the shared mode for every dialog, and each then falls back to its
    // own m_option.
    ms_applyToAll = ui->checkBoxApplyToAll->isChecked();
    if (ms_applyToAll) {
        ms_compressLevel = m_option;
        emit settingApplyToAll();
    }
    AppPreferences* preferences = AppPreferences::getInstance();
    // The preferences are written either way, so the next storedOption() starts from this choice.
    preferences->setCompressOption(m_option.mode);
    preferences->setCompressLevel(m_option.level);
    accept();
}

void CompressSettingWidget::enableCustomSlider(bool on)
{
    ui->customSlider->setEnabled(on);
    ui->sliderLabel->setEnabled(on);
    ui->sliderLabel1->setEnabled(on);
}

void CompressSettingWidget::checkBoxApplyToAllChanged(bool on)
{
    ms_applyToAll = on;
}
