/*
 * Reads Qt Linguist .ts files into TsFile records and checks one catalogue against the texts
 * lupdate finds in the sources. extractTexts runs lupdate into a work folder and parses its output
 * with readTsFile, whose single pass carries the current context name into each message and
 * appends the message at its end tag. findCatalogueProblems looks up each wanted text by context
 * and source and reports it as missing, untranslated, or translated with a different set of
 * placeholders.
 */
#include "TsCatalogue.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

namespace {

// The text of <source> or <translation>: characters plus <byte value="xd"/> for characters
// that XML cannot hold literally (lupdate writes a carriage return that way).
QString readText(QXmlStreamReader& xml)
{
    QString text;
    // Remembered so that the loop ends at this element's own end tag, not at the end of a nested
    // byte element.
    const QString element = xml.name().toString();
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters()) {
            text += xml.text();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("byte")) {
            QString value = xml.attributes().value(QLatin1String("value")).toString();
            bool ok = false;
            // An x prefix means hexadecimal, so "xd" gives 13; otherwise the value is decimal, and
            // one that does not parse adds nothing.
            const uint code = value.startsWith(QLatin1Char('x')) ? value.mid(1).toUInt(&ok, 16) : value.toUInt(&ok, 10);
            if (ok)
                text += QChar(code);
        } else if (xml.isEndElement() && xml.name() == element) {
            break;
        }
    }
    return text;
}

// The separator keeps apart pairs that plain concatenation would merge: ("a", "bc") and ("ab",
// "c") give different keys.
QString key(const QString& context, const QString& source)
{
    return context + QChar(0x1F) + source;
}

} // namespace

TsFile readTsFile(const QString& path)
{
    TsFile result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("cannot open %1").arg(path);
        return result;
    }
    QXmlStreamReader xml(&file);
    QString context;
    TsMessage message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("TS")) {
                result.language = xml.attributes().value(QLatin1String("language")).toString();
            } else if (name == QLatin1String("name")) {
                // Sets the context for every message that follows until the next name element;
                // readElementText also consumes the end tag.
                context = xml.readElementText();
            } else if (name == QLatin1String("message")) {
                message = TsMessage();
                message.context = context;
            } else if (name == QLatin1String("source")) {
                message.source = readText(xml);
            } else if (name == QLatin1String("translation")) {
                const QString type = xml.attributes().value(QLatin1String("type")).toString();
                // Any type attribute, such as unfinished or obsolete, marks the message not
                // finished, and so does an empty translation.
                message.finished = type.isEmpty();
                message.translation = readText(xml);
                if (message.translation.isEmpty())
                    message.finished = false;
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            // Appended at the end tag, so a message lacking a source or translation is still kept,
            // with those fields empty.
            result.messages.append(message);
        }
    }
    if (xml.hasError())
        result.error = QStringLiteral("%1: %2").arg(path, xml.errorString());
    return result;
}

QStringList placeholdersOf(const QString& text)
{
    // Matches %1 to %99 with an optional L; in "%100" it takes %10 and leaves the 0. Sorting is by
    // text, so %10 comes before %2.
    static const QRegularExpression placeholder(QStringLiteral("%L?[1-9][0-9]?"));
    QSet<QString> found;
    auto matches = placeholder.globalMatch(text);
    while (matches.hasNext())
        found.insert(matches.next().captured(0));
    QStringList sorted = found.values();
    sorted.sort();
    return sorted;
}

QStringList findCatalogueProblems(const QVector<TsMessage>& wanted, const TsFile& catalogue, const QString& name)
{
    QStringList problems;
    if (!catalogue.error.isEmpty())
        problems << QStringLiteral("%1: %2").arg(name, catalogue.error);

    // insert replaces, so for a context and source listed twice the later message is the one
    // checked.
    QHash<QString, TsMessage> byKey;
    for (const TsMessage& message : catalogue.messages)
        byKey.insert(key(message.context, message.source), message);

    for (const TsMessage& text : wanted) {
        const QString where = QStringLiteral("%1: [%2] \"%3\"").arg(name, text.context, text.source);
        const auto found = byKey.constFind(key(text.context, text.source));
        if (found == byKey.constEnd()) {
            problems << where + QStringLiteral(" is missing");
        } else if (!found->finished) {
            problems << where + QStringLiteral(" is untranslated");
        } else if (placeholdersOf(found->translation) != placeholdersOf(text.source)) {
            problems << where + QStringLiteral(" has the placeholders %1 in its translation, the source %2")
                                    .arg(placeholdersOf(found->translation).join(QLatin1Char(' ')),
                                         placeholdersOf(text.source).join(QLatin1Char(' ')));
        }
    }
    return problems;
}

QVector<TsMessage> extractTexts(const QString& lupdate, const QString& sourceFolder, const QString& workFolder,
                                QString* error)
{
    const QString extracted = workFolder + QStringLiteral("/extracted.ts");
    QFile::remove(extracted);
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(lupdate, {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                            QStringLiteral("-no-obsolete"), sourceFolder, QStringLiteral("-ts"), extracted});
    // Waits up to 120 seconds; a timeout, a crash or a non-zero exit all count as failure. error
    // must not be null.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QStringLiteral("lupdate failed: %1 %2").arg(process.errorString(), QString::fromLocal8Bit(process.readAll()));
        return {};
    }
    const TsFile file = readTsFile(extracted);
    if (!file.error.isEmpty()) {
        *error = file.error;
        return {};
    }
    return file.messages;
}
