#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The standard file and folder dialogs, with a way for tests to answer the next one instead of
// showing it.
namespace FileDialogs {

QStringList getOpenFileNames(QWidget* parent, const QString& title, const QString& dir, const QString& filter);
QString getExistingDirectory(QWidget* parent, const QString& title);

// The next dialog returns these paths at once (an empty list answers as a cancel).
void setNextAnswer(const QStringList& paths);

} // namespace FileDialogs
