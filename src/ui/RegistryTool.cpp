#include "RegistryTool.h"

#include "ProductConstants.h"

#include <QCoreApplication>
#include <QSettings>

RegistryTool* RegistryTool::m_instance = nullptr;

RegistryTool* RegistryTool::instance()
{
    if (m_instance == nullptr)
        m_instance = new RegistryTool();
    return m_instance;
}

RegistryTool::RegistryTool(QObject* parent)
    : QObject(parent)
{
    QCoreApplication::setOrganizationName(g_organization);
    QString applicationName = g_product_name;
    applicationName.replace(QStringLiteral(" "), QString(), Qt::CaseSensitive);
    QCoreApplication::setApplicationName(applicationName);

    // The names are read back here; the update check later sets other application names, and
    // this store keeps the ones it was opened with.
    m_settings = new QSettings(QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                               QCoreApplication::applicationName(), this);
    m_settings->setFallbacksEnabled(false);
}

RegistryTool::~RegistryTool() = default;

void RegistryTool::setLanguageVal(int language)
{
    m_settings->setValue(QStringLiteral("language"), language);
    m_settings->sync();
}

int RegistryTool::getLanguageVal()
{
    return m_settings->value(QStringLiteral("language"), 1).toInt();
}
