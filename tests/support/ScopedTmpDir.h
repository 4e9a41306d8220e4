/*
 * Points TMPDIR at a folder while the object lives: the constructor records whether the variable
 * was set and its old value, and the destructor puts that value back or unsets it; copying is
 * deleted so the restore happens once.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

// Ghostscript's temporary folder for the life of this object.
class ScopedTmpDir
{
public:
    explicit ScopedTmpDir(const QString& folder)
        : m_previous(qgetenv("TMPDIR"))
        , m_wasSet(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    ~ScopedTmpDir()
    {
        if (m_wasSet)
            qputenv("TMPDIR", m_previous);
        else
            qunsetenv("TMPDIR");
    }
    ScopedTmpDir(const ScopedTmpDir&) = delete;
    ScopedTmpDir& operator=(const ScopedTmpDir&) = delete;

private:
    QByteArray m_previous;
    bool m_wasSet;
};
