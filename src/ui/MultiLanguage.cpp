#include "MultiLanguage.h"

#include "RegistryTool.h"

#include <QCoreApplication>

namespace {

struct Language
{
    int number;
    const char* catalogueCode; // Translation_<code>.qm and qt_<code>.qm
    const char* linkSegment;   // the web pages' path segment
};

const Language kTranslatedLanguages[] = {
    {2, "fr", "fr/"}, {3, "pt", "pt/"}, {4, "it", "it/"}, {5, "de", "de/"}, {6, "es", "es/"}, {7, "ja", "jp/"},
};

const Language* translatedLanguage(int number)
{
    for (const Language& language : kTranslatedLanguages) {
        if (language.number == number)
            return &language;
    }
    return nullptr;
}

} // namespace

MultiLanguage* MultiLanguage::m_instance = nullptr;

MultiLanguage* MultiLanguage::instance()
{
    if (m_instance == nullptr)
        m_instance = new MultiLanguage();
    return m_instance;
}

MultiLanguage::MultiLanguage()
{
    // Installed last is asked first: Qt's catalogue, then the program's; their contexts differ.
    QCoreApplication::installTranslator(&m_appTranslator);
    QCoreApplication::installTranslator(&m_qtTranslator);
}

MultiLanguage::~MultiLanguage() = default;

void MultiLanguage::initAppLanguage()
{
    languageSwitch(RegistryTool::instance()->getLanguageVal());
}

void MultiLanguage::languageSwitch(int language)
{
    if (const Language* translated = translatedLanguage(language)) {
        const QString code = QLatin1String(translated->catalogueCode);
        m_appTranslator.load(QStringLiteral(":/translations/language/Translation_") + code + QStringLiteral(".qm"));
        m_qtTranslator.load(QStringLiteral(":/translations/language/qt_") + code + QStringLiteral(".qm"));
    } else {
        // Loading empty data discards what a translator holds and loads nothing. (Loading an
        // empty file name would do the same, unless a file named ".qm" lies in the working folder.)
        m_appTranslator.load(static_cast<const uchar*>(nullptr), 0);
        m_qtTranslator.load(static_cast<const uchar*>(nullptr), 0);
    }
    emit languageChanged();
}

QString MultiLanguage::multilingualLink(const QString& link)
{
    const int language = RegistryTool::instance()->getLanguageVal();
    QString result = link;
    const Language* translated = translatedLanguage(language);
    if (translated == nullptr)
        return result;

    // The host part ends at the first "/", "?" or "#" after the scheme's "//".
    const int schemeEnd = result.indexOf(QStringLiteral("://"));
    const int hostStart = schemeEnd < 0 ? 0 : schemeEnd + 3;
    int hostEnd = hostStart;
    while (hostEnd < result.size() && result.at(hostEnd) != QLatin1Char('/') && result.at(hostEnd) != QLatin1Char('?')
           && result.at(hostEnd) != QLatin1Char('#'))
        ++hostEnd;

    const QString segment = QLatin1String(translated->linkSegment);
    if (hostEnd < result.size() && result.at(hostEnd) == QLatin1Char('/'))
        result.insert(hostEnd + 1, segment);
    else
        result.insert(hostEnd, QLatin1Char('/') + segment);
    return result;
}
