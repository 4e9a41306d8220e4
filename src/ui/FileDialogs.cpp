/*
 * Each wrapper first takes the one-shot answer left by setNextAnswer() and returns it without
 * showing anything. Only when no answer is waiting does it open the real QFileDialog.
 */
#include "FileDialogs.h"

#include <QFileDialog>

#include <optional>

namespace FileDialogs {

namespace {
std::optional<QStringList> s_nextAnswer;

std::optional<QStringList> takeNextAnswer()
{
    std::optional<QStringList> answer;
    // Swapping leaves s_nextAnswer empty, so one answer serves exactly one dialog.
    answer.swap(s_nextAnswer);
    return answer;
}
} // namespace

QStringList getOpenFileNames(QWidget* parent, const QString& title, const QString& dir, const QString& filter)
{
    if (const auto answer = takeNextAnswer())
        return *answer;
    return QFileDialog::getOpenFileNames(parent, title, dir, filter);
}

QString getExistingDirectory(QWidget* parent, const QString& title)
{
    // The first path is returned, or an empty string, as a cancel would give, for an empty list.
    if (const auto answer = takeNextAnswer())
        return answer->value(0);
    return QFileDialog::getExistingDirectory(parent, title, QString(), QFileDialog::ShowDirsOnly);
}

void setNextAnswer(const QStringList& paths)
{
    s_nextAnswer = paths;
}

} // namespace FileDialogs
