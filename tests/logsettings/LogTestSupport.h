#pragma once

// Helpers shared by the log tests: a settable clock and readers of the written log files.

#include "Logger.h"
#include "StreamCapture.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

namespace LogTest {

// The time the handler sees while installed with Logger::setClock(LogTest::clock).
inline QDateTime& now()
{
    static QDateTime time(QDate(2024, 5, 1), QTime(14, 5, 9));
    return time;
}

inline QDateTime clock()
{
    return now();
}

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// The HTML line the handler writes for a message of the given class letter at the given stamp.
inline QByteArray htmlLine(char letter, const QString& stamp, const QString& escapedMessage)
{
    return QStringLiteral("<div class=\"%1\">%2 %3</div>\r\n")
        .arg(QString(QLatin1Char(letter)), stamp, escapedMessage)
        .toUtf8();
}

// The file's lines after the template and its CR LF, each without its CR LF; the file must begin
// with exactly one template.
inline QStringList linesAfterTemplate(const QByteArray& content, bool* templateOk)
{
    const QByteArray head = (Logger::logTemplate + QStringLiteral("\r\n")).toUtf8();
    *templateOk = content.startsWith(head) && content.indexOf(head, 1) < 0;
    QString body = QString::fromUtf8(content.mid(head.size()));
    QStringList lines = body.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

inline QString unescapeHtml(QString text)
{
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

} // namespace LogTest
