#pragma once

#include <QString>
#include <QVariant>

class QSettings;

// The settings the program remembers between runs, in the INI file "Pressvane.ini" of the
// configuration folder. Used from the GUI thread only, through the one instance getInstance()
// creates. Nothing is cached: every getter reads through QSettings and every setter writes the
// file before it returns.
class AppPreferences
{
public:
    static AppPreferences* getInstance();

    AppPreferences();
    ~AppPreferences();
    AppPreferences(const AppPreferences&) = delete;
    AppPreferences& operator=(const AppPreferences&) = delete;

    // The stored output folder; empty when none is stored or the stored text is not an absolute path.
    QString getOutputFolder();
    void saveOutputFolder(const QString& folder);

    QString getLasteOpenDir();
    void saveLastOpenDir(QString folder);

    int getCompressOption();
    void setCompressOption(int mode);

    int getCompressLevel();
    void setCompressLevel(int level);

    static AppPreferences* m_instance;

private:
    // The file's path below the home folder; also creates the file, empty, when its folder exists,
    // and restricts an existing folder and file to their owner.
    static QString configFilePath();

    void writeValue(const QString& group, const QString& key, const QVariant& value);

    QSettings* m_settings = nullptr;
};
