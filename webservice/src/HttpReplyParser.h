#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QPair>
#include <QString>

// Reads one HTTP/1.x reply from the bytes of its connection, as they come, within fixed bounds:
// the head (status line and header fields) may take at most `headLimit` bytes and the body at
// most `bodyLimit` bytes after the transfer coding is removed; the chunked coding's framing has a
// bound of its own, a little more than its chunks need. Nothing else is kept, so what it holds
// never grows past these limits and one piece of input, whatever the server sends.
// The framing is read as RFC 9112 has a strict client read it. A body that comes encoded is
// refused, not decoded: any Content-Encoding but identity, and any Transfer-Encoding but the
// chunked coding alone (which is removed here).
class HttpReplyParser
{
public:
    enum class State {
        Head,       // reading the status line and the header fields
        Body,       // reading the body
        Complete,   // the whole reply has arrived
        TooLong,    // the body went past bodyLimit; body() holds its first bodyLimit bytes
        Encoded,    // the body comes in a content or transfer coding not removed here; refused
        Broken      // not a valid reply (framing included), a head past headLimit, or the
                    // connection ended early
    };

    // The chunked coding's framing (size lines with their extensions, the line end after each
    // chunk's data, the trailer) may run kFramingAllowance bytes ahead of the chunks it frames;
    // each chunk of data lets it run on by kFramingPerChunk, room for a size of sixteen digits
    // with its line ends and a short extension. A body in chunks of any size thus passes, while a
    // reply of framing and little else ends early.
    static constexpr qint64 kFramingAllowance = 64 * 1024;
    static constexpr qint64 kFramingPerChunk = 32;

    HttpReplyParser(qint64 headLimit, qint64 bodyLimit);

    // The next bytes of the connection. Ignored once the reply has ended (any state but Head
    // and Body).
    void feed(const QByteArray& bytes);
    // The server closed the connection: that ends a body without a length, and breaks any other
    // reply that has not ended yet.
    void endOfInput();

    State state() const { return m_state; }
    bool hasEnded() const { return m_state != State::Head && m_state != State::Body; }

    // From the status line; 0 and empty until it is read.
    int status() const { return m_status; }
    QString reason() const { return m_reason; }
    // A header field by its name (any case), several of one name joined by ", "; empty when absent.
    QByteArray header(const QByteArray& name) const;
    // The body read so far, transfer coding removed.
    const QByteArray& body() const { return m_body; }
    // Why the reply is Broken.
    QString failure() const { return m_failure; }

private:
    enum class Framing { Length, Chunked, UntilClose };
    enum class ChunkPart { Size, Data, DataEnd, Trailer };

    // The values of every field of this name (any case), in order; empty when there is none.
    QByteArrayList fieldValues(const QByteArray& name) const;
    bool parseHead(const QByteArray& head);
    void startBody();
    void readBody();
    void readChunked();
    qint64 unread() const { return m_pending.size() - m_taken; }
    // Takes up to `count` unread bytes into the body.
    void takeBody(qint64 count);
    // Takes one line of chunk framing (without its line end) from the unread bytes; false when
    // none is complete yet.
    bool takeLine(QByteArray& line);
    void breakOff(const QString& why);

    const qint64 m_headLimit;
    const qint64 m_bodyLimit;
    State m_state = State::Head;
    QByteArray m_pending; // received, not yet dropped; its first m_taken bytes are parsed
    int m_taken = 0;
    qint64 m_headBytes = 0;
    qint64 m_framingBytes = 0;
    qint64 m_framingRoom = kFramingAllowance; // how much more framing may come before more chunks

    int m_status = 0;
    bool m_http10 = false; // the status line says HTTP/1.0
    QString m_reason;
    QList<QPair<QByteArray, QByteArray>> m_fields; // names in lower case

    Framing m_framing = Framing::UntilClose;
    qint64 m_remaining = 0; // of the body (Length) or of the current chunk (Chunked)
    ChunkPart m_chunkPart = ChunkPart::Size;
    QByteArray m_body;
    QString m_failure;
};
