#include "HttpReplyParser.h"

HttpReplyParser::HttpReplyParser(qint64 headLimit, qint64 bodyLimit)
    : m_headLimit(headLimit)
    , m_bodyLimit(bodyLimit)
{
}

void HttpReplyParser::feed(const QByteArray& bytes)
{
    if (hasEnded()) {
        return;
    }
    m_pending += bytes;

    while (m_state == State::Head) {
        // The head ends with an empty line; line ends may be CRLF or a bare LF.
        int end = -1;
        const int crlf = m_pending.indexOf("\n\r\n");
        const int lf = m_pending.indexOf("\n\n");
        if (crlf >= 0 && (lf < 0 || crlf < lf)) {
            end = crlf + 3;
        } else if (lf >= 0) {
            end = lf + 2;
        }
        if (end < 0) {
            if (m_headBytes + m_pending.size() > m_headLimit) {
                breakOff(QStringLiteral("Reply head longer than %1 bytes").arg(m_headLimit));
            }
            return;
        }
        m_headBytes += end;
        if (m_headBytes > m_headLimit) {
            breakOff(QStringLiteral("Reply head longer than %1 bytes").arg(m_headLimit));
            return;
        }
        const QByteArray head = m_pending.left(end);
        m_pending.remove(0, end);
        if (!parseHead(head)) {
            return;
        }
        // An interim reply (100 Continue and the like) is followed by the real one.
        if (m_status >= 100 && m_status < 200 && m_status != 101) {
            m_fields.clear();
            continue;
        }
        startBody();
    }
    if (m_state == State::Body) {
        readBody();
    }
}

void HttpReplyParser::endOfInput()
{
    if (hasEnded()) {
        return;
    }
    if (m_state == State::Body && m_framing == Framing::UntilClose) {
        m_state = State::Complete;
        return;
    }
    breakOff(QStringLiteral("Connection closed before the reply was complete"));
}

QByteArray HttpReplyParser::header(const QByteArray& name) const
{
    const QByteArray wanted = name.toLower();
    QByteArrayList values;
    for (const auto& field : m_fields) {
        if (field.first == wanted) {
            values << field.second;
        }
    }
    return values.join(", ");
}

bool HttpReplyParser::parseHead(const QByteArray& head)
{
    QByteArrayList lines = head.split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
    }

    // "HTTP/1.1 200 OK": the version, a three-digit status and an optional reason.
    const QByteArray statusLine = lines.value(0);
    const int blank = statusLine.indexOf(' ');
    const QByteArray code = blank < 0 ? QByteArray() : statusLine.mid(blank + 1, 3);
    const QByteArray afterCode = blank < 0 ? QByteArray() : statusLine.mid(blank + 4);
    bool isNumber = code.size() == 3;
    for (const char c : code) {
        isNumber = isNumber && c >= '0' && c <= '9';
    }
    if (!statusLine.startsWith("HTTP/1.") || !isNumber || !(afterCode.isEmpty() || afterCode.startsWith(' '))) {
        breakOff(QStringLiteral("Not an HTTP reply"));
        return false;
    }
    m_status = code.toInt();
    m_reason = QString::fromLatin1(afterCode.trimmed());

    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        if (line.isEmpty()) {
            continue;
        }
        if ((line.startsWith(' ') || line.startsWith('\t')) && !m_fields.isEmpty()) {
            m_fields.last().second += ' ' + line.trimmed(); // a folded line continues the field
            continue;
        }
        const int colon = line.indexOf(':');
        if (colon <= 0) {
            breakOff(QStringLiteral("Malformed reply header"));
            return false;
        }
        m_fields.append({line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
    }
    return true;
}

void HttpReplyParser::startBody()
{
    if (m_status == 101) {
        breakOff(QStringLiteral("Unexpected protocol switch"));
        return;
    }
    if (m_status == 204 || m_status == 304) {
        m_state = State::Complete;
        return;
    }
    const QByteArray encoding = header("content-encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity") {
        m_state = State::Compressed;
        return;
    }

    m_state = State::Body;
    const QByteArray length = header("content-length");
    if (header("transfer-encoding").toLower().contains("chunked")) {
        m_framing = Framing::Chunked;
        m_chunkPart = ChunkPart::Size;
    } else if (!length.isEmpty()) {
        bool valid = false;
        m_remaining = length.toLongLong(&valid);
        if (!valid || m_remaining < 0) {
            breakOff(QStringLiteral("Malformed reply length"));
            return;
        }
        m_framing = Framing::Length;
        if (m_remaining == 0) {
            m_state = State::Complete;
        }
    } else {
        m_framing = Framing::UntilClose;
    }
}

void HttpReplyParser::readBody()
{
    switch (m_framing) {
    case Framing::Length: {
        const qint64 count = qMin<qint64>(m_remaining, m_pending.size());
        takeBody(count);
        m_remaining -= count;
        if (m_state == State::Body && m_remaining == 0) {
            m_state = State::Complete;
        }
        break;
    }
    case Framing::UntilClose:
        takeBody(m_pending.size());
        break;
    case Framing::Chunked:
        readChunked();
        break;
    }
}

void HttpReplyParser::readChunked()
{
    while (m_state == State::Body) {
        QByteArray line;
        switch (m_chunkPart) {
        case ChunkPart::Size: {
            if (!takeLine(line)) {
                return;
            }
            // The size in hexadecimal, perhaps followed by extensions after a ';'.
            const int extension = line.indexOf(';');
            const QByteArray digits = (extension < 0 ? line : line.left(extension)).trimmed();
            bool valid = false;
            m_remaining = digits.toLongLong(&valid, 16);
            if (!valid || m_remaining < 0) {
                breakOff(QStringLiteral("Malformed chunk size"));
                return;
            }
            m_chunkPart = m_remaining == 0 ? ChunkPart::Trailer : ChunkPart::Data;
            break;
        }
        case ChunkPart::Data: {
            const qint64 count = qMin<qint64>(m_remaining, m_pending.size());
            if (count == 0) {
                return;
            }
            takeBody(count);
            m_remaining -= count;
            if (m_remaining == 0) {
                m_chunkPart = ChunkPart::DataEnd;
            }
            break;
        }
        case ChunkPart::DataEnd:
            if (!takeLine(line)) {
                return;
            }
            if (!line.isEmpty()) {
                breakOff(QStringLiteral("Malformed chunk end"));
                return;
            }
            m_chunkPart = ChunkPart::Size;
            break;
        case ChunkPart::Trailer:
            if (!takeLine(line)) {
                return;
            }
            if (line.isEmpty()) {
                m_state = State::Complete;
            }
            break;
        }
    }
}

void HttpReplyParser::takeBody(qint64 count)
{
    const qint64 room = m_bodyLimit - m_body.size();
    if (count > room) {
        m_body.append(m_pending.constData(), int(room));
        m_pending.clear();
        m_state = State::TooLong;
        return;
    }
    m_body.append(m_pending.constData(), int(count));
    m_pending.remove(0, int(count));
}

bool HttpReplyParser::takeLine(QByteArray& line)
{
    const int end = m_pending.indexOf('\n');
    if (end < 0) {
        // A chunk-size or trailer line is short; one that never ends is not waited for.
        if (m_headBytes + m_pending.size() > m_headLimit) {
            breakOff(QStringLiteral("Reply line longer than %1 bytes").arg(m_headLimit));
        }
        return false;
    }
    line = m_pending.left(end);
    if (line.endsWith('\r')) {
        line.chop(1);
    }
    m_pending.remove(0, end + 1);
    m_headBytes += end + 1; // framing lines count towards the head's limit
    if (m_headBytes > m_headLimit) {
        breakOff(QStringLiteral("Reply framing longer than %1 bytes").arg(m_headLimit));
        return false;
    }
    return true;
}

void HttpReplyParser::breakOff(const QString& why)
{
    m_state = State::Broken;
    m_failure = why;
    m_pending.clear();
}
