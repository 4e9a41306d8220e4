/*
 * Checks how HttpReplyParser frames a reply from the raw bytes a server sends before closing its
 * connection. framing_data builds rows with the ok() and oneByteChunks() helpers, grouped into
 * framings accepted as Complete, codings refused as Encoded, and framings or grammar refused as
 * Broken. framing feeds each row to a fresh parser twice, whole and then one byte at a time, calls
 * endOfInput and compares state, status, body and failure text. The results must not depend on
 * where the input is split. Rows are sized against the 4096 and 1024 passed to the parser's
 * constructor.
 */
#include "HttpReplyParser.h"

#include <QtTest>

using State = HttpReplyParser::State;
// Registers State with Qt's meta-type system, which QTest::addColumn<State> and QFETCH need in
// order to hold it as test data.
Q_DECLARE_METATYPE(HttpReplyParser::State)

namespace {

// A 200 reply with these header lines (each ending in CRLF) and this body.
QByteArray ok(const QByteArray& fields, const QByteArray& body = QByteArray())
{
    // The empty line after the fields ends the head: ok("Content-Length: 5\r\n", "hello") gives
    // "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello".
    return "HTTP/1.1 200 OK\r\n" + fields + "\r\n" + body;
}

// A chunked body of `count` chunks of one byte each, every size line carrying an extension of
// `extension` bytes, ended by the last chunk.
QByteArray oneByteChunks(int count, int extension = 0)
{
    // The ";e=" prefix counts toward `extension`, so the size line is extension + 3 bytes: with 10
    // it is "1;e=vvvvvvv\r\n", 13 bytes.
    const QByteArray sizeLine = extension > 0 ? "1;e=" + QByteArray(extension - 3, 'v') + "\r\n" : "1\r\n";
    QByteArray body;
    for (int i = 0; i < count; ++i) {
        // A chunk is its size line, one data byte and the CRLF closing the data, so its framing is
        // the size line plus 2 bytes.
        body += sizeLine + "x\r\n";
    }
    return body + "0\r\n\r\n";
}

} // namespace

class tst_HttpReplyParser : public QObject
{
    Q_OBJECT

private slots:
    void framing_data();
    void framing();
};

void tst_HttpReplyParser::framing_data()
{
    // `reply`: all the server sends before it closes the connection. `untilClose`: the reply
    // has not ended when the bytes are in; only the close ends it. `state`, `status`, `body`:
    // where the parser is after the close.
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("untilClose");
    QTest::addColumn<State>("state");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");

    // The smallest valid chunked body: one 5-byte chunk, the last chunk and the empty line closing
    // the trailer.
    const QByteArray chunks = "5\r\nhello\r\n0\r\n\r\n";

    // What the servers we talk to send: a length, the chunked coding, neither.
    QTest::newRow("length") << ok("Content-Length: 5\r\n", "hello") << false << State::Complete << 200
                            << QByteArray("hello");
    // With a length of 0 the reply is complete as soon as the head is in, before the close.
    QTest::newRow("length of zero") << ok("Content-Length: 0\r\n") << false << State::Complete << 200
                                    << QByteArray();
    QTest::newRow("length with leading zeros") << ok("Content-Length: 005\r\n", "hello") << false
                                               << State::Complete << 200 << QByteArray("hello");
    // Repeated lengths pass only while they agree; the rows further down with 5 and 3 are Broken.
    QTest::newRow("the same length twice") << ok("Content-Length: 5\r\nContent-Length: 5\r\n", "hello") << false
                                           << State::Complete << 200 << QByteArray("hello");
    QTest::newRow("the same length twice in one field") << ok("Content-Length: 5, 5\r\n", "hello") << false
                                                        << State::Complete << 200 << QByteArray("hello");
    // Chunks join in order: 5 bytes and 6 bytes give the 11-byte "hello world".
    QTest::newRow("chunked") << ok("Transfer-Encoding: chunked\r\n", "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n")
                             << false << State::Complete << 200 << QByteArray("hello world");
    QTest::newRow("chunked in another case") << ok("Transfer-Encoding: Chunked\r\n", chunks) << false
                                             << State::Complete << 200 << QByteArray("hello");
    // Blanks around elements and empty elements are skipped, leaving "chunked" as the only coding.
    QTest::newRow("chunked with blanks and empty list elements")
        << ok("Transfer-Encoding: \t , chunked , \r\n", chunks) << false << State::Complete << 200
        << QByteArray("hello");
    // An empty field adds no coding; alone it makes the reply Encoded (see "empty
    // Transfer-Encoding"), but here the chunked field decides.
    QTest::newRow("chunked, an empty Transfer-Encoding field besides")
        << ok("Transfer-Encoding:\r\nTransfer-Encoding: chunked\r\n", chunks) << false << State::Complete << 200
        << QByteArray("hello");
    // Sizes are hexadecimal in either case with any leading zeros: 0A and a are both 10, 000 is
    // the last chunk, so the body is 20 bytes.
    QTest::newRow("chunk sizes in both cases, leading zeros")
        << ok("Transfer-Encoding: chunked\r\n", "00000000000000000000000A\r\n0123456789\r\na\r\nabcdefghij\r\n000\r\n\r\n")
        << false << State::Complete << 200 << QByteArray("0123456789abcdefghij");
    // Extensions are parsed and dropped: blanks around ';' and '=', a quoted value holding ';' and
    // an escaped quote, a bare name and one on the last chunk all pass.
    QTest::newRow("chunk extensions")
        << ok("Transfer-Encoding: chunked\r\n",
              "5;name=value\r\nhello\r\n1 ; a = \"x;y\\\"z\" ;b\t;c=d\r\n!\r\n0;last\r\n\r\n")
        << false << State::Complete << 200 << QByteArray("hello!");
    // Trailer fields are read up to the empty line and never reach the body.
    QTest::newRow("trailer fields") << ok("Transfer-Encoding: chunked\r\n", "5\r\nhello\r\n0\r\nX-Sum: 1\r\nX-More: 2\r\n\r\n")
                                    << false << State::Complete << 200 << QByteArray("hello");
    // A bare LF ends the status line, field lines and chunk lines alike.
    QTest::newRow("bare line ends") << QByteArray("HTTP/1.1 200 OK\nTransfer-Encoding: chunked\n\n5\nhello\n0\n\n")
                                    << false << State::Complete << 200 << QByteArray("hello");
    // With neither a length nor a coding the body runs until the close, so hasEnded stays false
    // until endOfInput.
    QTest::newRow("no length: until the close") << ok("Content-Type: text/plain\r\n", "hello") << true
                                                << State::Complete << 200 << QByteArray("hello");
    QTest::newRow("HTTP/1.0, no length") << QByteArray("HTTP/1.0 200 OK\r\n\r\nhello") << true << State::Complete
                                         << 200 << QByteArray("hello");
    // Unlike HTTP/1.0, which is Broken with chunked below, another 1.x minor version takes chunked
    // framing.
    QTest::newRow("a later minor version is read as HTTP/1.1")
        << QByteArray("HTTP/1.2 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + chunks) << false << State::Complete
        << 200 << QByteArray("hello");
    QTest::newRow("no reason after the status") << QByteArray("HTTP/1.1 200\r\nContent-Length: 5\r\n\r\nhello")
                                                << false << State::Complete << 200 << QByteArray("hello");
    // A user agent unfolds a folded field (RFC 9112, 5.2).
    QTest::newRow("folded field is unfolded") << ok("Content-Length:\r\n 5\r\n", "helloEXTRA") << false
                                              << State::Complete << 200 << QByteArray("hello");
    // A 204 is complete after its head: neither the unknown coding nor the unparsable length is
    // read, so it is neither Encoded nor Broken.
    QTest::newRow("204 has no body, whatever its fields say")
        << QByteArray("HTTP/1.1 204 No Content\r\nTransfer-Encoding: gzip\r\nContent-Length: x\r\n\r\n") << false
        << State::Complete << 204 << QByteArray();

    // Chunk framing has a bound of its own, apart from the head's: a head at its limit leaves
    // it all its room, and a body up to its limit passes in chunks of any size.
    const QByteArray chunkedAtTheLimit = "Transfer-Encoding: chunked\r\nX-Filler: " + QByteArray(4037, 'f') + "\r\n";
    // The head is exactly 4096 bytes (17 status line, 28 Transfer-Encoding, 10 + 4037 + 2 filler,
    // 2 empty line), and the chunks after it still parse.
    QTest::newRow("head at its limit, then chunks") << ok(chunkedAtTheLimit, chunks) << false << State::Complete
                                                    << 200 << QByteArray("hello");
    // 1024 one-byte chunks fill the 1024-byte body with 5 bytes of framing each plus 5 at the end,
    // 5125 in all, more than a 4096-byte head may hold.
    QTest::newRow("body at its limit in one-byte chunks") << ok("Transfer-Encoding: chunked\r\n", oneByteChunks(1024))
                                                          << false << State::Complete << 200 << QByteArray(1024, 'x');
    const int roomPerChunk = int(HttpReplyParser::kFramingPerChunk);
    // Each chunk carries kFramingPerChunk + 25 bytes of framing (a size line of kFramingPerChunk +
    // 23 and the CRLF after its byte); all thousand chunks must still complete.
    QTest::newRow("framing past the allowance, within what its chunks allow")
        << ok("Transfer-Encoding: chunked\r\n", oneByteChunks(1000, roomPerChunk + 20)) << false << State::Complete
        << 200 << QByteArray(1000, 'x');

    // A coding other than chunked, once: the body would come back still encoded. Refused, as
    // a Content-Encoding is.
    QTest::newRow("Content-Encoding gzip") << ok("Content-Encoding: gzip\r\nContent-Length: 5\r\n", "hello")
                                           << false << State::Encoded << 200 << QByteArray();
    // Chunked comes last, so the framing could be read, but gzip before it would leave the body
    // encoded, so no body is given.
    QTest::newRow("gzip, chunked") << ok("Transfer-Encoding: gzip, chunked\r\n", chunks) << false
                                   << State::Encoded << 200 << QByteArray();
    // Encoded is decided at the head, so hasEnded is true before the close although this body
    // would run until it.
    QTest::newRow("gzip, until the close") << ok("Transfer-Encoding: gzip\r\n", "hello") << false
                                           << State::Encoded << 200 << QByteArray();
    // Two Transfer-Encoding fields count as one list, gzip then chunked.
    QTest::newRow("gzip and chunked in two fields")
        << ok("Transfer-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n", chunks) << false << State::Encoded
        << 200 << QByteArray();
    // Chunked that is not last is refused as Encoded, not Broken.
    QTest::newRow("chunked, gzip") << ok("Transfer-Encoding: chunked, gzip\r\n", chunks) << false
                                   << State::Encoded << 200 << QByteArray();
    QTest::newRow("chunked twice") << ok("Transfer-Encoding: chunked, chunked\r\n", "5\r\n5\r\nhello\r\n\r\n0\r\n\r\n")
                                   << false << State::Encoded << 200 << QByteArray();
    QTest::newRow("chunked twice in two fields")
        << ok("Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n", chunks) << false << State::Encoded
        << 200 << QByteArray();
    QTest::newRow("identity") << ok("Transfer-Encoding: identity\r\n", "hello") << false << State::Encoded << 200
                              << QByteArray();
    // A parameter keeps the element from matching plain chunked, as does a second coding without a
    // comma below.
    QTest::newRow("chunked with a parameter") << ok("Transfer-Encoding: chunked;q=1\r\n", chunks) << false
                                              << State::Encoded << 200 << QByteArray();
    QTest::newRow("two codings without a comma") << ok("Transfer-Encoding: chunked gzip\r\n", chunks) << false
                                                 << State::Encoded << 200 << QByteArray();
    QTest::newRow("empty Transfer-Encoding") << ok("Transfer-Encoding:\r\n", "hello") << false
                                             << State::Encoded << 200 << QByteArray();

    // Framing that is not valid, or that two readers could read two ways: the reply is broken.
    QTest::newRow("chunked and a length") << ok("Transfer-Encoding: chunked\r\nContent-Length: 5\r\n", chunks)
                                          << false << State::Broken << 200 << QByteArray();
    // Broken wins over Encoded: beside a length, gzip makes the framing conflict, not only the
    // coding unknown.
    QTest::newRow("a length and gzip") << ok("Content-Length: 5\r\nTransfer-Encoding: gzip\r\n", "hello") << false
                                       << State::Broken << 200 << QByteArray();
    QTest::newRow("HTTP/1.0 with chunked")
        << QByteArray("HTTP/1.0 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + chunks) << false << State::Broken
        << 200 << QByteArray();
    // A length is decimal digits only: a sign, -0, a 0x prefix, a blank inside, a fraction or an
    // empty value all break the reply.
    QTest::newRow("length with a plus sign") << ok("Content-Length: +5\r\n", "hello") << false << State::Broken << 200
                                             << QByteArray();
    QTest::newRow("length -0") << ok("Content-Length: -0\r\n", "hello") << false << State::Broken << 200
                               << QByteArray();
    QTest::newRow("length in hexadecimal") << ok("Content-Length: 0x5\r\n", "hello") << false << State::Broken
                                           << 200 << QByteArray();
    QTest::newRow("length with a blank inside") << ok("Content-Length: 1 0\r\n", "hello") << false << State::Broken
                                                << 200 << QByteArray();
    QTest::newRow("length with a fraction") << ok("Content-Length: 5.0\r\n", "hello") << false << State::Broken
                                            << 200 << QByteArray();
    QTest::newRow("empty length") << ok("Content-Length:\r\n", "hello") << false << State::Broken << 200
                                  << QByteArray();
    // Lengths that differ, in two fields or in one list, cannot both frame the body.
    QTest::newRow("two different lengths") << ok("Content-Length: 5\r\nContent-Length: 3\r\n", "hello") << false
                                           << State::Broken << 200 << QByteArray();
    QTest::newRow("two different lengths in one field") << ok("Content-Length: 3, 5\r\n", "hello") << false
                                                        << State::Broken << 200 << QByteArray();
    // Unlike Transfer-Encoding, whose empty elements are skipped, an empty element in a length
    // list breaks the reply.
    QTest::newRow("a length and an empty element") << ok("Content-Length: 5,\r\n", "hello") << false
                                                   << State::Broken << 200 << QByteArray();
    // 9223372036854775808 is 2^63, one past the largest signed 64-bit value.
    QTest::newRow("length past 63 bits") << ok("Content-Length: 9223372036854775808\r\n", "hello") << false
                                         << State::Broken << 200 << QByteArray();
    // This is 2^64 + 5, which would wrap to 5 in 64-bit arithmetic and match "hello"; the row
    // expects Broken.
    QTest::newRow("length past 64 bits") << ok("Content-Length: 18446744073709551621\r\n", "hello") << false
                                         << State::Broken << 200 << QByteArray();

    const QByteArray chunked = "Transfer-Encoding: chunked\r\n";
    // Chunk sizes take no 0x prefix and no sign.
    QTest::newRow("chunk size 0x3") << ok(chunked, "0x3\r\nabc\r\n0\r\n\r\n") << false << State::Broken << 200
                                    << QByteArray();
    QTest::newRow("chunk size +3") << ok(chunked, "+3\r\nabc\r\n0\r\n\r\n") << false << State::Broken << 200
                                   << QByteArray();
    // The first chunk has reached the body before the bad size line breaks the reply, so "hello"
    // stays.
    QTest::newRow("chunk size -0") << ok(chunked, "5\r\nhello\r\n-0\r\n\r\n") << false << State::Broken << 200
                                   << QByteArray("hello");
    QTest::newRow("empty chunk size") << ok(chunked, "\r\nhello\r\n0\r\n\r\n") << false << State::Broken << 200
                                      << QByteArray();
    QTest::newRow("chunk size of extensions only") << ok(chunked, ";a=b\r\nhello\r\n0\r\n\r\n") << false
                                                   << State::Broken << 200 << QByteArray();
    // Blanks around the size are refused here, though "1 ;" passes in the "chunk extensions" row,
    // where an extension follows.
    QTest::newRow("blank before the chunk size") << ok(chunked, " 5\r\nhello\r\n0\r\n\r\n") << false
                                                 << State::Broken << 200 << QByteArray();
    QTest::newRow("blank after the chunk size") << ok(chunked, "5 \r\nhello\r\n0\r\n\r\n") << false
                                                << State::Broken << 200 << QByteArray();
    // "1 0" is not read as 0x10, so 16 data bytes do not make it valid.
    QTest::newRow("blank inside the chunk size") << ok(chunked, "1 0\r\n0123456789abcdef\r\n0\r\n\r\n") << false
                                                 << State::Broken << 200 << QByteArray();
    QTest::newRow("chunk size not hexadecimal") << ok(chunked, "5g\r\nhello\r\n0\r\n\r\n") << false
                                                << State::Broken << 200 << QByteArray();
    QTest::newRow("chunk size past 63 bits") << ok(chunked, "8000000000000000\r\nhello\r\n0\r\n\r\n") << false
                                             << State::Broken << 200 << QByteArray();
    // 0x10000000000000005 would wrap to 5 in 64-bit arithmetic and match "hello"; the row expects
    // Broken.
    QTest::newRow("chunk size past 64 bits") << ok(chunked, "10000000000000005\r\nhello\r\n0\r\n\r\n") << false
                                             << State::Broken << 200 << QByteArray();
    QTest::newRow("empty chunk extension") << ok(chunked, "5;\r\nhello\r\n0\r\n\r\n") << false << State::Broken
                                           << 200 << QByteArray();
    QTest::newRow("chunk extension without a name") << ok(chunked, "5;=x\r\nhello\r\n0\r\n\r\n") << false
                                                    << State::Broken << 200 << QByteArray();
    QTest::newRow("chunk extension with an open quote") << ok(chunked, "5;a=\"x\r\nhello\r\n0\r\n\r\n") << false
                                                        << State::Broken << 200 << QByteArray();
    // The explicit length keeps the embedded NUL, where the char* constructor would stop.
    QTest::newRow("chunk extension with a control byte")
        << ok(chunked, QByteArray("5;a=b\0c\r\nhello\r\n0\r\n\r\n", 22)) << false << State::Broken << 200
        << QByteArray();
    // A CR without LF is no line end and is refused inside an extension.
    QTest::newRow("chunk extension with a bare CR") << ok(chunked, "5;a=b\rc\r\nhello\r\n0\r\n\r\n") << false
                                                    << State::Broken << 200 << QByteArray();
    // Five bytes are taken as the chunk, then the X where its CRLF belongs breaks the reply,
    // leaving them in the body.
    QTest::newRow("chunk without its line end") << ok(chunked, "5\r\nhelloX\r\n0\r\n\r\n") << false
                                                << State::Broken << 200 << QByteArray("hello");
    QTest::newRow("trailer line that is no field") << ok(chunked, "5\r\nhello\r\n0\r\nno field\r\n\r\n") << false
                                                   << State::Broken << 200 << QByteArray("hello");
    // Framing that outgrows its chunks ends the reply as soon as it does, not at the close.
    const int allowance = int(HttpReplyParser::kFramingAllowance);
    // Each chunk takes 100 bytes of framing more than it brings: the last to come is the one
    // whose size line still fits in what is left of the allowance.
    const int sizeLine = roomPerChunk + 98;
    // Size lines of exactly sizeLine bytes make each chunk's framing kFramingPerChunk + 100; chunk
    // n gets through while allowance - 100 * (n - 1) >= sizeLine, so an allowance of sizeLine +
    // 250 would let 3 through. The reply breaks before the close.
    QTest::newRow("framing that outgrows its chunks")
        << ok(chunked, oneByteChunks(1000, sizeLine - 3)) << false << State::Broken << 200
        << QByteArray((allowance - sizeLine) / 100 + 1, 'x');
    // The extension never meets a line end; the parser gives up once the allowance is used, before
    // the close and with no chunk data yet.
    QTest::newRow("chunk extension that does not end") << ok(chunked, "5;a=" + QByteArray(allowance, 'v')) << false
                                                       << State::Broken << 200 << QByteArray();
    // Each field line is 62 bytes and no empty line ever ends the trailer; the loop stops once the
    // text passes allowance + 32 bytes.
    QByteArray endlessTrailer = "5\r\nhello\r\n0\r\n";
    while (endlessTrailer.size() <= allowance + 32) {
        endlessTrailer += "X-Filler: " + QByteArray(50, 'f') + "\r\n";
    }
    QTest::newRow("trailer past the allowance") << ok(chunked, endlessTrailer) << false << State::Broken << 200
                                                << QByteArray("hello");

    // What RFC 9112 has a recipient refuse: a status line whose version is not HTTP/1.x as its
    // grammar writes it (2.3, 4), a blank-led line before the first field (2.2), a blank between a
    // field's name and its colon (5.1).
    const QByteArray rest = " 200 OK\r\nContent-Length: 5\r\n\r\nhello";
    // The status line is refused before its code is read, so these rows expect status 0.
    QTest::newRow("version with a letter after it") << "HTTP/1.1x" + rest << false << State::Broken << 0
                                                    << QByteArray();
    QTest::newRow("minor version of two digits") << "HTTP/1.01" + rest << false << State::Broken << 0
                                                 << QByteArray();
    QTest::newRow("version without a minor digit") << "HTTP/1." + rest << false << State::Broken << 0
                                                   << QByteArray();
    QTest::newRow("version 2") << "HTTP/2" + rest << false << State::Broken << 0 << QByteArray();
    // The protocol name matches in upper case only.
    QTest::newRow("version in lower case") << "http/1.1" + rest << false << State::Broken << 0 << QByteArray();
    // The status line parsed, so status is 200; a blank-led line with no field before it has
    // nothing to fold into.
    QTest::newRow("blank-led line before the first field")
        << QByteArray("HTTP/1.1 200 OK\r\n Content-Length: 5\r\n\r\nhello") << false << State::Broken << 200
        << QByteArray();
    // A blank or tab between a field name and its colon breaks the reply.
    QTest::newRow("blank before the colon") << ok("Content-Length : 5\r\n", "hello") << false << State::Broken
                                            << 200 << QByteArray();
    QTest::newRow("tab before the colon") << ok("Content-Length\t: 5\r\n", "hello") << false << State::Broken
                                          << 200 << QByteArray();

    // Only the close shows this reply is cut, so hasEnded is false before it; endOfInput then
    // breaks it, keeping the 5 bytes delivered.
    QTest::newRow("chunked, closed before the last chunk") << ok(chunked, "5\r\nhello\r\n") << true
                                                           << State::Broken << 200 << QByteArray("hello");
}

void tst_HttpReplyParser::framing()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, untilClose);
    QFETCH(State, state);
    QFETCH(int, status);
    QFETCH(QByteArray, body);

    // At once, and a byte at a time: where the pieces of a reply break does not matter.
    for (const int piece : {int(reply.size()), 1}) {
        // A new parser for each pass, built with the head limit of 4096 and body limit of 1024 the
        // rows are sized against.
        HttpReplyParser parser(4096, 1024);
        for (int at = 0; at < reply.size(); at += piece) {
            parser.feed(reply.mid(at, piece));
        }
        // hasEnded must already be true for every row not ending at the close, Broken and Encoded
        // rows included, and false for the rest.
        QVERIFY2(parser.hasEnded() != untilClose, qPrintable(QStringLiteral("in pieces of %1").arg(piece)));
        // Signals the close; for rows that run until it, this decides between Complete and Broken.
        parser.endOfInput();
        QCOMPARE(parser.state(), state);
        QCOMPARE(parser.status(), status);
        QCOMPARE(parser.body(), body);
        // A failure text is set exactly when the state is Broken; Encoded and Complete leave it
        // empty.
        QCOMPARE(parser.failure().isEmpty(), state != State::Broken);
    }
}

QTEST_GUILESS_MAIN(tst_HttpReplyParser)
#include "tst_HttpReplyParser.moc"
