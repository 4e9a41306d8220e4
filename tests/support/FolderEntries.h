#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

// Every entry of a folder, hidden ones included.
inline QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}
