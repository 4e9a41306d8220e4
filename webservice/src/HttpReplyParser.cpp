#include "HttpReplyParser.h"

#include <cstring>
#include <limits>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// RFC 9110's tchar: the characters of a token.
bool isTokenChar(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
           || (c != 0 && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr);
}

// The digit c stands for in base 10 or 16; -1 when it is none.
int digitValue(char c, int base)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (base == 16 && c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (base == 16 && c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// A number of one or more digits in `base` and nothing else: no sign, prefix or blank. False
// for anything else and for a number past what qint64 holds.
bool readNumber(const QByteArray& digits, int base, qint64& value)
{
    if (digits.isEmpty()) {
        return false;
    }
    qint64 number = 0;
    for (const char c : digits) {
        const int digit = digitValue(c, base);
        if (digit < 0 || number > (std::numeric_limits<qint64>::max() - digit) / base) {
            return false;
        }
        number = number * base + digit;
    }
    value = number;
    return true;
}

// The elements of a comma-separated field value (several fields of one name taken as one
// list), blanks around each removed; an element may be empty.
QByteArrayList listElements(const QByteArrayList& values)
{
    QByteArrayList elements;
    for (const QByteArray& value : values) {
        for (const QByteArray& element : value.split(',')) {
            int from = 0;
            int to = element.size();
            while (from < to && isBlank(element.at(from))) {
                ++from;
            }
            while (to > from && isBlank(element.at(to - 1))) {
                --to;
            }
            elements << element.mid(from, to - from);
        }
    }
    return elements;
}

// What may follow a chunk size (RFC 9112's chunk-ext): nothing, or extensions, each
// `BWS ";" BWS name [BWS "=" BWS value]` with a token for a name and a token or a quoted string
// for a value. The extensions themselves are ignored.
bool isChunkExtensions(const QByteArray& text)
{
    const int size = text.size();
    int at = 0;
    auto skipBlanks = [&] {
        while (at < size && isBlank(text.at(at))) {
            ++at;
        }
    };
    auto skipToken = [&] {
        const int from = at;
        while (at < size && isTokenChar(text.at(at))) {
            ++at;
        }
        return at > from;
    };
    while (at < size) {
        skipBlanks();
        if (at == size || text.at(at) != ';') {
            return false;
        }
        ++at;
        skipBlanks();
        if (!skipToken()) {
            return false;
        }
        const int afterName = at;
        skipBlanks();
        if (at == size || text.at(at) != '=') {
            at = afterName;
            continue;
        }
        ++at;
        skipBlanks();
        if (at < size && text.at(at) == '"') {
            // A quoted string: visible characters, blanks and bytes from 0x80, a backslash
            // quoting any one of them.
            ++at;
            for (;;) {
                if (at == size) {
                    return false;
                }
                char c = text.at(at++);
                if (c == '"') {
                    break;
                }
                if (c == '\\') {
                    if (at == size) {
                        return false;
                    }
                    c = text.at(at++);
                }
                const auto byte = static_cast<unsigned char>(c);
                if (!(isBlank(c) || (byte >= 0x21 && byte != 0x7f))) {
                    return false;
                }
            }
        } else if (!skipToken()) {
            return false;
        }
    }
    return true;
}

} // namespace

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
        // What the body took goes at once: taking each piece from the front would copy the
        // rest every time, for every chunk.
        m_pending.remove(0, m_taken);
        m_taken = 0;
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
    return fieldValues(name).join(", ");
}

QByteArrayList HttpReplyParser::fieldValues(const QByteArray& name) const
{
    const QByteArray wanted = name.toLower();
    QByteArrayList values;
    for (const auto& field : m_fields) {
        if (field.first == wanted) {
            values << field.second;
        }
    }
    return values;
}

bool HttpReplyParser::parseHead(const QByteArray& head)
{
    QByteArrayList lines = head.split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
    }

    // "HTTP/1.1 200 OK": the version, a blank, a three-digit status and an optional reason. The
    // version is "HTTP/1." in capitals and one digit; a minor version above 1 is read as HTTP/1.1
    // (RFC 9110, 6.2).
    const QByteArray statusLine = lines.value(0);
    const QByteArray version = statusLine.left(8);
    const QByteArray code = statusLine.mid(9, 3);
    const QByteArray afterCode = statusLine.mid(12);
    bool valid = version.size() == 8 && version.startsWith("HTTP/1.") && statusLine.mid(8, 1) == " "
                 && code.size() == 3 && (afterCode.isEmpty() || afterCode.startsWith(' '));
    for (const char c : version.right(1) + code) {
        valid = valid && digitValue(c, 10) >= 0;
    }
    if (!valid) {
        breakOff(QStringLiteral("Not an HTTP reply"));
        return false;
    }
    m_status = code.toInt();
    m_http10 = version == "HTTP/1.0";
    m_reason = QString::fromLatin1(afterCode.trimmed());

    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        if (line.isEmpty()) {
            continue;
        }
        // A line that begins with a blank continues the field before it (obsolete folding, which
        // a user agent unfolds, RFC 9112 5.2); before the first field it continues nothing (2.2).
        if (isBlank(line.at(0))) {
            if (m_fields.isEmpty()) {
                breakOff(QStringLiteral("Malformed reply header"));
                return false;
            }
            m_fields.last().second += ' ' + line.trimmed();
            continue;
        }
        // No blank may stand between a field's name and its colon (RFC 9112 5.1): whether
        // "Content-Length : 5" gives the length depends on who reads it, so it is not taken.
        const int colon = line.indexOf(':');
        if (colon <= 0 || isBlank(line.at(colon - 1))) {
            breakOff(QStringLiteral("Malformed reply header"));
            return false;
        }
        m_fields.append({line.left(colon).toLower(), line.mid(colon + 1).trimmed()});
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
        m_state = State::Encoded;
        return;
    }

    // The framing, as RFC 9112 (section 6) has a strict client read it.
    const QByteArrayList transferEncoding = fieldValues("transfer-encoding");
    const QByteArrayList contentLength = fieldValues("content-length");
    if (!transferEncoding.isEmpty()) {
        // Both fields, or a Transfer-Encoding in an HTTP/1.0 reply: two readers could find two
        // different ends of the body.
        if (!contentLength.isEmpty()) {
            breakOff(QStringLiteral("Reply with both Transfer-Encoding and Content-Length"));
            return;
        }
        if (m_http10) {
            breakOff(QStringLiteral("HTTP/1.0 reply with a Transfer-Encoding"));
            return;
        }
        // Only the chunked coding, applied once, is removed here; any other would leave the
        // body still encoded. Empty list elements count for nothing (RFC 9110, 5.6.1).
        QByteArrayList codings = listElements(transferEncoding);
        codings.removeAll(QByteArray());
        if (codings.size() != 1 || codings.first().toLower() != "chunked") {
            m_state = State::Encoded;
            return;
        }
        m_state = State::Body;
        m_framing = Framing::Chunked;
        m_chunkPart = ChunkPart::Size;
    } else if (!contentLength.isEmpty()) {
        // Decimal digits only; several values (in one field or in several) only when all are
        // the same number.
        bool valid = true;
        bool first = true;
        for (const QByteArray& element : listElements(contentLength)) {
            qint64 length = 0;
            valid = valid && readNumber(element, 10, length) && (first || length == m_remaining);
            m_remaining = length;
            first = false;
        }
        if (!valid) {
            breakOff(QStringLiteral("Malformed reply length"));
            return;
        }
        m_framing = Framing::Length;
        m_state = m_remaining == 0 ? State::Complete : State::Body;
    } else {
        m_state = State::Body;
        m_framing = Framing::UntilClose;
    }
}

void HttpReplyParser::readBody()
{
    switch (m_framing) {
    case Framing::Length: {
        const qint64 count = qMin<qint64>(m_remaining, unread());
        takeBody(count);
        m_remaining -= count;
        if (m_state == State::Body && m_remaining == 0) {
            m_state = State::Complete;
        }
        break;
    }
    case Framing::UntilClose:
        takeBody(unread());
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
            // The size in hexadecimal digits, perhaps followed by extensions after a ';'.
            int digits = 0;
            while (digits < line.size() && digitValue(line.at(digits), 16) >= 0) {
                ++digits;
            }
            if (!readNumber(line.left(digits), 16, m_remaining)) {
                breakOff(QStringLiteral("Malformed chunk size"));
                return;
            }
            if (!isChunkExtensions(line.mid(digits))) {
                breakOff(QStringLiteral("Malformed chunk extension"));
                return;
            }
            if (m_remaining == 0) {
                m_chunkPart = ChunkPart::Trailer;
            } else {
                m_chunkPart = ChunkPart::Data;
                m_framingRoom = qMin(m_framingRoom + kFramingPerChunk, kFramingAllowance);
            }
            break;
        }
        case ChunkPart::Data: {
            const qint64 count = qMin<qint64>(m_remaining, unread());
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
            } else if (!isBlank(line.at(0)) && line.indexOf(':') <= 0) {
                // Trailer fields are passed over, but each line must be one (or a folded
                // continuation), as in the head.
                breakOff(QStringLiteral("Malformed reply trailer"));
                return;
            }
            break;
        }
    }
}

void HttpReplyParser::takeBody(qint64 count)
{
    const qint64 room = m_bodyLimit - m_body.size();
    if (count > room) {
        m_body.append(m_pending.constData() + m_taken, int(room));
        m_pending.clear();
        m_taken = 0;
        m_state = State::TooLong;
        return;
    }
    m_body.append(m_pending.constData() + m_taken, int(count));
    m_taken += int(count);
}

bool HttpReplyParser::takeLine(QByteArray& line)
{
    // A line that does not fit the framing's room is not waited for to its end.
    const int end = m_pending.indexOf('\n', m_taken);
    const qint64 length = (end < 0 ? m_pending.size() : end + 1) - m_taken;
    if (length > m_framingRoom) {
        breakOff(QStringLiteral("Reply framing longer than %1 bytes").arg(m_framingBytes + m_framingRoom));
        return false;
    }
    if (end < 0) {
        return false;
    }
    line = m_pending.mid(m_taken, end - m_taken);
    if (line.endsWith('\r')) {
        line.chop(1);
    }
    m_taken = end + 1;
    m_framingBytes += length;
    m_framingRoom -= length;
    return true;
}

void HttpReplyParser::breakOff(const QString& why)
{
    m_state = State::Broken;
    m_failure = why;
    m_pending.clear();
    m_taken = 0;
}
