#pragma once

#include <QObject>

class QSettings;

// Keeps the interface language (1 English ... 7 Japanese) in the platform's native per-user
// settings store, so that the program starts in the language chosen last. The store is named by
// the organisation and the product name without its blanks, and only that store is read (no
// fallbacks to organisation-wide or system-wide values).
class RegistryTool : public QObject
{
public:
    // The one instance: created by its first user, never deleted.
    static RegistryTool* m_instance;
    static RegistryTool* instance();

    explicit RegistryTool(QObject* parent = nullptr);
    ~RegistryTool() override;

    // Stores the language under "language" and writes the store at once.
    void setLanguageVal(int language);
    // The stored language; 1 when none is stored, 0 when the stored value is not a number.
    int getLanguageVal();

private:
    QSettings* m_settings = nullptr;
};
