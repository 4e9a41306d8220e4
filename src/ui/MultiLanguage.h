#pragma once

#include <QObject>
#include <QString>
#include <QTranslator>

// Switches the interface among the seven languages: 1 English (the source texts), 2 French,
// 3 Portuguese, 4 Italian, 5 German, 6 Spanish, 7 Japanese; any other number means English.
// Owns the application's two translators: the program's own catalogue and Qt's.
class MultiLanguage : public QObject
{
    Q_OBJECT

public:
    // The one instance: created by whoever needs it first, never deleted.
    static MultiLanguage* m_instance;
    static MultiLanguage* instance();

    MultiLanguage();
    ~MultiLanguage() override;

    // Switches to the language stored by RegistryTool.
    void initAppLanguage();
    // Loads the catalogues of `language` (both translators empty for English and for unknown
    // numbers) and announces the switch, also when the language was already in use. Stores nothing.
    void languageSwitch(int language);
    // `link` with the stored language's path segment ("fr/", ..., "jp/") inserted right after its
    // host part; English links come back unchanged.
    QString multilingualLink(const QString& link);

signals:
    void languageChanged();

private:
    QTranslator m_appTranslator;
    QTranslator m_qtTranslator;
};
