// The cached reader must read every file as qpdf's own reader does, damaged ones included (qpdf
// then searches the file for objects), across block boundaries and with blocks evicted.

#include "CachedFileInput.h"
#include "PdfFixtures.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <qpdf/FileInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <cstdio>
#include <functional>
#include <limits>
#include <string>

namespace {

using Damage = std::function<QByteArray(QByteArray)>;

// What a reader made of a file: how opening ended, the pages found and qpdf's warnings.
struct Reading
{
    // Only whether this is empty is compared between the two readers, never its wording.
    std::string failure; // the exception's text, empty when the file opened
    int errorCode = -1;  // the QPDFExc code, -1 for another exception or none
    int pages = -1;
    // Counted over the pages found. It stays -1 when opening, the catalogue lookup or the page
    // listing threw.
    int contentStreams = -1; // pages whose content is one stream
    size_t warnings = 0;
    // The catalogue's /Pages /Count as qpdf unparses it, e.g. "3". It stays empty when opening
    // threw before it was read.
    std::string rootCount;
};

// Opens a fresh QPDF in the given way and gathers what both readers must agree on. Exceptions are
// caught, so a failed open still yields a Reading to compare field by field.
Reading readWith(const std::function<void(QPDF&)>& open)
{
    Reading reading;
    QPDF pdf;
    // Suppression only stops printing; the warnings are still collected and counted after the try.
    pdf.setSuppressWarnings(true);
    try {
        open(pdf);
        // Read before the pages, so a throw here leaves both pages and contentStreams at -1.
        reading.rootCount = pdf.getRoot().getKey("/Pages").getKey("/Count").unparse();
        const auto pages = QPDFPageDocumentHelper(pdf).getAllPages();
        reading.pages = int(pages.size());
        // Reading a stream's dictionary makes qpdf seek over the stream by its /Length.
        reading.contentStreams = 0;
        for (auto page : pages)
            reading.contentStreams += page.getObjectHandle().getKey("/Contents").isStream() ? 1 : 0;
    } catch (const QPDFExc& e) {
        reading.failure = e.what();
        reading.errorCode = e.getErrorCode();
    } catch (const std::exception& e) {
        reading.failure = e.what();
    }
    // Taken after the try, so warnings raised before a failure are counted too.
    reading.warnings = pdf.getWarnings().size();
    return reading;
}

// A one-page PDF of about 300 bytes, intact but for the /Length of its content stream.
QByteArray pdfWithContentLength(const QByteArray& length)
{
    // Objects are numbered from 1 in list order, matching the references 2 0 R, 3 0 R and 4 0 R
    // inside them.
    const QByteArrayList objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>",
        "<< /Length " + length + " >>\nstream\nBT ET\nendstream",
    };
    QByteArray pdf = "%PDF-1.4\n";
    // Entry 0 is the head of the free list. /Size 5 in the trailer covers it and the four objects.
    QByteArray xref = "xref\n0 5\n0000000000 65535 f \n";
    for (int i = 0; i < objects.size(); ++i) {
        // Each entry records the offset of the object about to be appended, padded to ten digits.
        // The 9-byte header "%PDF-1.4\n" makes object 1's entry "0000000009 00000 n".
        xref += QByteArray::number(pdf.size()).rightJustified(10, '0') + " 00000 n \n";
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    // The xref table follows the last object directly, so the body's length is its offset for
    // startxref.
    const QByteArray start = QByteArray::number(pdf.size());
    return pdf + xref + "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + start + "\n%%EOF\n";
}

// Whether a seek threw, where it left the reader, and what a read there gave.
struct SeekResult
{
    bool seekThrew = false;
    // Stays -1 when the seek threw, because tell is never called then.
    qpdf_offset_t position = -1;
    // Holds only the bytes the read actually returned, at most 16. It is empty at or past the end.
    std::string bytes;
    int readErrorCode = -1; // the QPDFExc code of a read that threw
};

// Puts the reader at from with an absolute seek first, so SEEK_CUR rows start from a known place.
// A throw from either seek ends the result early with the defaults kept.
SeekResult seekWith(InputSource& input, qpdf_offset_t from, qpdf_offset_t offset, int whence)
{
    SeekResult result;
    try {
        input.seek(from, SEEK_SET);
        input.seek(offset, whence);
    } catch (const std::exception&) {
        result.seekThrew = true;
        return result;
    }
    result.position = input.tell();
    try {
        char buffer[16];
        // read returns how many bytes it got, so only that part of the buffer is kept.
        result.bytes.assign(buffer, input.read(buffer, sizeof buffer));
    } catch (const QPDFExc& e) {
        result.readErrorCode = e.getErrorCode();
    }
    return result;
}

} // namespace

// Registers the lambda type so QTest data columns can hold it and QFETCH can copy it out.
Q_DECLARE_METATYPE(Damage)

class tst_CachedFileInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsAsQpdfDoes_data();
    void readsAsQpdfDoes();
    void seeksAsQpdfDoes_data();
    void seeksAsQpdfDoes();
    void missingFileThrows();

private:
    // Holds the three fixtures for every row and is removed with the test object.
    QTemporaryDir m_dir;
    QByteArray m_text;
    QByteArray m_images; // several megabytes: more blocks than the cache keeps
    QByteArray m_locked;
};

void tst_CachedFileInput::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString text = m_dir.filePath(QStringLiteral("text.pdf"));
    const QString images = m_dir.filePath(QStringLiteral("images.pdf"));
    const QString locked = m_dir.filePath(QStringLiteral("locked.pdf"));
    QVERIFY(PdfFixtures::makeTextPdf(text, 3));
    QVERIFY(PdfFixtures::makeImagePdf(images, 3));
    // The locked fixture is the text one encrypted with the password "user", which the rows below
    // pass or withhold.
    QVERIFY(PdfFixtures::encryptCopy(text, locked, QStringLiteral("user")));
    // Each pair ties a fixture path to the member that keeps its bytes. Rows damage in-memory
    // copies, so the files on disk stay intact.
    for (auto [path, bytes] : {std::make_pair(text, &m_text), std::make_pair(images, &m_images),
                               std::make_pair(locked, &m_locked)}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        *bytes = file.readAll();
    }
    // Fails early unless the image fixture exceeds 8 × 64 KiB = 524288 bytes, which the image rows
    // rely on to go past what the cache keeps.
    QVERIFY(m_images.size() > 8 * 64 * 1024);
}

void tst_CachedFileInput::readsAsQpdfDoes_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<Damage>("damage");

    const Damage intact = [](QByteArray b) { return b; };
    // Every damage row runs for both fixtures, with names such as "images, cut at half".
    for (const char* source : {"text", "images"}) {
        const auto row = [&](const char* name, const Damage& damage) {
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(source), QLatin1String(name))))
                << QString::fromLatin1(source) << QByteArray() << damage;
        };
        row("intact", intact);
        row("cut at half", [](QByteArray b) { return b.left(b.size() / 2); });
        row("cross-reference table removed", [](QByteArray b) {
            // When either marker is missing or they are out of order, the bytes come back
            // unchanged.
            const int from = b.lastIndexOf("xref");
            const int to = b.lastIndexOf("trailer");
            return from >= 0 && to > from ? b.remove(from, to - from) : b;
        });
        // 99999999 lies past these small files, 1125899906842624 is 2^50, and -1 lies before the
        // start.
        for (const char* offset : {"99999999", "1125899906842624", "-1"}) {
            row(qPrintable(QStringLiteral("startxref at %1").arg(QLatin1String(offset))), [offset](QByteArray b) {
                // Everything from the last startxref on is rebuilt, which drops the old offset and
                // end marker.
                return b.left(b.lastIndexOf("startxref")) + "startxref\n" + offset + "\n%%EOF\n";
            });
        }
        row("lines end in CR", [](QByteArray b) { return b.replace('\n', '\r'); });
        row("lines end in CR LF", [](QByteArray b) { return b.replace("\n", "\r\n"); });
        row("garbage appended", [](QByteArray b) { return b + QByteArray(200000, '\n'); });
        // Keeps the file's length but none of its content.
        row("nothing but line ends", [](QByteArray b) { return QByteArray(b.size(), '\n'); });
    }
    QTest::newRow("locked, right password") << "locked" << QByteArray("user") << intact;
    QTest::newRow("locked, no password") << "locked" << QByteArray() << intact;
    // This damage ignores its input, so the source column only names which fixture the row starts
    // from.
    QTest::newRow("empty file") << "text" << QByteArray() << Damage([](QByteArray) { return QByteArray(); });

    // qpdf seeks to where a stream says it ends: the sum may be past what a file offset holds,
    // past the largest file the file system allows, or past the end of this one.
    for (const char* length : {"9223372036854775807", "9223372036854000000", "1125899906842624",
                               "17592186044416", "1099511627776", "1000", "0", "-1",
                               "-9223372036854775808", "9223372036854775808"}) {
        // Each row replaces the whole file with the built one-page PDF. 9223372036854775807 is the
        // largest qint64, 9223372036854775808 is one past it, and -9223372036854775808 is the
        // lowest.
        QTest::newRow(qPrintable(QStringLiteral("content stream of length %1").arg(QLatin1String(length))))
            << "text" << QByteArray() << Damage([length](QByteArray) { return pdfWithContentLength(length); });
    }
}

void tst_CachedFileInput::readsAsQpdfDoes()
{
    QFETCH(QString, source);
    QFETCH(QByteArray, password);
    QFETCH(Damage, damage);

    // Anything other than "text" or "images" selects the locked fixture.
    const QByteArray& original = source == QLatin1String("text") ? m_text
                                 : source == QLatin1String("images") ? m_images : m_locked;
    // A fresh folder per row, so each damaged copy is written from nothing.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.pdf"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(damage(original));
    }
    const QByteArray name = QFile::encodeName(path);
    // An empty password becomes a null pointer, which processFile takes as no password.
    const char* pass = password.isEmpty() ? nullptr : password.constData();
    // qpdf's own file reader is the reference that the cached reader's Reading must match field by
    // field.
    const Reading theirs = readWith([&](QPDF& pdf) { pdf.processFile(name.constData(), pass); });
    const Reading ours = readWith([&](QPDF& pdf) { CachedFileInput::process(pdf, path, pass); });

    // Only whether each side failed is compared, followed by the exact QPDFExc code and the
    // counts.
    QCOMPARE(ours.failure.empty(), theirs.failure.empty());
    QCOMPARE(ours.errorCode, theirs.errorCode);
    QCOMPARE(ours.pages, theirs.pages);
    QCOMPARE(ours.contentStreams, theirs.contentStreams);
    QCOMPARE(ours.rootCount, theirs.rootCount);
    QCOMPARE(ours.warnings, theirs.warnings);
}

void tst_CachedFileInput::seeksAsQpdfDoes_data()
{
    // From `from`, a seek by `offset` relative to `whence`, in the text file.
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<int>("whence");

    // Rows built on these limits make from plus offset overflow a qint64, e.g. 100 + largest.
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    QTest::newRow("to a place") << qint64(0) << qint64(100) << SEEK_SET;
    QTest::newRow("forward") << qint64(100) << qint64(50) << SEEK_CUR;
    QTest::newRow("back") << qint64(100) << qint64(-50) << SEEK_CUR;
    QTest::newRow("back to the start") << qint64(100) << qint64(-100) << SEEK_CUR;
    QTest::newRow("to the end") << qint64(0) << qint64(0) << SEEK_END;
    QTest::newRow("back from the end") << qint64(0) << qint64(-10) << SEEK_END;
    QTest::newRow("before the start") << qint64(0) << qint64(-1) << SEEK_SET;
    QTest::newRow("back past the start") << qint64(100) << qint64(-101) << SEEK_CUR;
    QTest::newRow("back from the end past the start") << qint64(0) << lowest / 2 << SEEK_END;
    QTest::newRow("by the lowest offset") << qint64(100) << lowest << SEEK_CUR;
    QTest::newRow("from the end by the lowest offset") << qint64(0) << lowest << SEEK_END;
    QTest::newRow("past the end") << qint64(0) << qint64(1) << SEEK_END;
    QTest::newRow("a terabyte on") << qint64(100) << (qint64(1) << 40) << SEEK_CUR;
    // The file system's largest file (16 TiB on ext4) decides whether these are places at all.
    QTest::newRow("to 16 TiB") << qint64(0) << (qint64(1) << 44) << SEEK_SET;
    QTest::newRow("a petabyte on") << qint64(100) << (qint64(1) << 50) << SEEK_CUR;
    QTest::newRow("a petabyte past the end") << qint64(0) << (qint64(1) << 50) << SEEK_END;
    QTest::newRow("to the largest offset") << qint64(0) << largest << SEEK_SET;
    QTest::newRow("on to the largest offset") << qint64(100) << largest - 100 << SEEK_CUR;
    // 100 + (largest - 99) is one past the largest qint64, while the row before lands exactly on
    // it.
    QTest::newRow("on past the largest offset") << qint64(100) << largest - 99 << SEEK_CUR;
    QTest::newRow("on by the largest offset") << qint64(100) << largest << SEEK_CUR;
    QTest::newRow("from the end by the largest offset") << qint64(0) << largest << SEEK_END;
    // 7 is none of SEEK_SET, SEEK_CUR or SEEK_END.
    QTest::newRow("from an unknown origin") << qint64(0) << qint64(100) << 7;
}

void tst_CachedFileInput::seeksAsQpdfDoes()
{
    QFETCH(qint64, from);
    QFETCH(qint64, offset);
    QFETCH(int, whence);

    const QString path = m_dir.filePath(QStringLiteral("text.pdf"));
    // qpdf's own file reader supplies the expected result for each row.
    FileInputSource theirs(QFile::encodeName(path).constData());
    const SeekResult expected = seekWith(theirs, from, offset, whence);
    // The cached reader goes through the same seekWith, so both start from the same absolute
    // position.
    const SeekResult got = seekWith(*CachedFileInput::open(path), from, offset, whence);

    // Position, bytes and read code are compared even when the seek threw, where both hold -1,
    // empty and -1.
    QCOMPARE(got.seekThrew, expected.seekThrew);
    QCOMPARE(got.position, expected.position);
    QCOMPARE(got.bytes, expected.bytes);
    QCOMPARE(got.readErrorCode, expected.readErrorCode);
}

void tst_CachedFileInput::missingFileThrows()
{
    QPDF pdf;
    // none.pdf is never created in m_dir, so process must throw std::runtime_error rather than
    // return.
    QVERIFY_EXCEPTION_THROWN(CachedFileInput::process(pdf, m_dir.filePath(QStringLiteral("none.pdf")), nullptr),
                             std::runtime_error);
}

QTEST_MAIN(tst_CachedFileInput)
#include "tst_CachedFileInput.moc"
