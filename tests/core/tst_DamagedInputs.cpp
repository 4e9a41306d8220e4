// Damaged PDFs of many kinds go through the probe and the compression the way the program takes
// them: nothing crashes, the probe drops what cannot be read, and a run either writes one
// complete output under the input's name or fails with its code and leaves the folder as it was.
// Never a success with a broken or missing file. Each row names the outcome it expects.

#include "PDFFileItem.h"
#include "PdfFixtures.h"
#include "Result.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

using Damage = std::function<QByteArray(QByteArray)>;

QByteArray truncated(const QByteArray& bytes, double keep)
{
    return bytes.left(int(bytes.size() * keep));
}

// Replaces the first occurrence of what after from (or nothing when it is absent).
QByteArray replacedOnce(QByteArray bytes, const QByteArray& what, const QByteArray& with, int from = 0)
{
    const int at = bytes.indexOf(what, from);
    if (at >= 0)
        bytes.replace(at, what.size(), with);
    return bytes;
}

// Flips count bytes at positions a fixed seed chooses, after the header.
QByteArray flipped(QByteArray bytes, int count, quint32 seed)
{
    QRandomGenerator random(seed);
    for (int i = 0; i < count && bytes.size() > 16; ++i) {
        const int at = 16 + int(random.bounded(quint32(bytes.size() - 16)));
        bytes[at] = char(bytes.at(at) ^ char(1 + random.bounded(255u)));
    }
    return bytes;
}

// Every stream's first data bytes overwritten: the streams no longer decode.
QByteArray streamsScrambled(QByteArray bytes)
{
    int from = 0;
    while ((from = bytes.indexOf("stream\n", from)) >= 0) {
        from += 7;
        for (int i = 0; i < 8 && from + i < bytes.size(); ++i)
            bytes[from + i] = char(0xA5 ^ i);
    }
    return bytes;
}

// The outcome of a file the probe refuses; not a code any run returns.
constexpr int kDropped = 1;
// Ghostscript's own fatal error (gs_error_Fatal): it finds no PDF where the header should be.
constexpr int kGhostscriptFatal = -100;

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

Q_DECLARE_METATYPE(Damage)

class tst_DamagedInputs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void runEndsCompleteOrClean_data();
    void runEndsCompleteOrClean();

private:
    QTemporaryDir m_dir;
    QByteArray m_text;
    QByteArray m_images;
};

void tst_DamagedInputs::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString text = m_dir.filePath(QStringLiteral("text.pdf"));
    const QString images = m_dir.filePath(QStringLiteral("images.pdf"));
    QVERIFY(PdfFixtures::makeTextPdf(text, 3));
    QVERIFY(PdfFixtures::makeImagePdf(images, 2));
    QFile textFile(text);
    QFile imageFile(images);
    QVERIFY(textFile.open(QIODevice::ReadOnly) && imageFile.open(QIODevice::ReadOnly));
    m_text = textFile.readAll();
    m_images = imageFile.readAll();
}

void tst_DamagedInputs::runEndsCompleteOrClean_data()
{
    // expected: kDropped (the probe refuses the file, so the list never takes it), 0 (one complete
    // output under the input's name, with the input's pages) or the exact failure code.
    QTest::addColumn<bool>("images");
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<int>("expected");

    for (const bool images : {false, true}) {
        const QByteArray kind = images ? "images, " : "text, ";
        // The outcome for the text document, then for the image document.
        auto row = [&](const char* name, const Damage& damage, int forText, int forImages) {
            QTest::newRow(kind + name) << images << damage << (images ? forImages : forText);
        };
        row("cut at a tenth", [](QByteArray b) { return truncated(b, 0.1); }, kDropped, kDropped);
        row("cut at half", [](QByteArray b) { return truncated(b, 0.5); }, kDropped, kDropped);
        row("cut before the cross-reference table", [](QByteArray b) { return b.left(b.lastIndexOf("xref")); }, 0, 0);
        row("cut inside the trailer", [](QByteArray b) { return b.left(b.lastIndexOf("trailer") + 12); },
            kDropped, kDropped);
        row("end of file marker missing", [](QByteArray b) { return b.left(b.lastIndexOf("%%EOF")); }, 0, 0);
        row("startxref points past the end", [](QByteArray b) {
            const int at = b.lastIndexOf("startxref");
            return b.left(at) + "startxref\n99999999\n%%EOF\n";
        }, 0, 0);
        row("cross-reference table removed", [](QByteArray b) {
            const int from = b.lastIndexOf("xref");
            const int to = b.lastIndexOf("trailer");
            return from >= 0 && to > from ? b.remove(from, to - from) : b;
        }, 0, 0);
        // Without a catalogue Ghostscript finds nothing to draw; the engine sees that.
        row("no catalogue in the trailer", [](QByteArray b) { return replacedOnce(b, "/Root", "/Xoot", b.lastIndexOf("trailer")); },
            InputUnreadable, InputUnreadable);
        row("page tree names a missing object", [](QByteArray b) { return replacedOnce(b, "/Kids [", "/Kids [9999 0 R "); },
            0, 0);
        row("stream longer than its length says", [](QByteArray b) { return replacedOnce(b, "/Length ", "/Length 9"); },
            0, 0);
        // The text document's page objects no longer read as pages; the image document's pages
        // cannot be drawn.
        row("stream data scrambled", [](QByteArray b) { return streamsScrambled(b); }, InputHasNoPages,
            PageDrawingFailed);
        row("header damaged", [](QByteArray b) { return replacedOnce(b, "%PDF-", "%PXF-"); }, kGhostscriptFatal,
            kGhostscriptFatal);
        row("garbage appended", [](QByteArray b) { return b + QByteArray(4096, '\xff'); }, 0, 0);
        row("a few bytes flipped", [](QByteArray b) { return flipped(b, 8, 7); }, 0, 0);
        row("many bytes flipped", [](QByteArray b) { return flipped(b, 400, 11); }, kDropped, 0);
    }
}

void tst_DamagedInputs::runEndsCompleteOrClean()
{
    QFETCH(bool, images);
    QFETCH(Damage, damage);
    QFETCH(int, expected);

    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QString input = work.filePath(QStringLiteral("damaged.pdf"));
    {
        QFile file(input);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(damage(images ? m_images : m_text));
    }
    const QString out = work.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));

    PDFFileItem item(input);
    const bool kept = item.initPDF();
    QCOMPARE(kept, expected != kDropped); // a dropped file never reaches the compression
    if (!kept)
        return;
    QVERIFY(!item.isEncrypted());

    item.setCompressionOption(CompressionOption{MediumCompression, 5});
    const int code = item.pdfCompress(input, out);
    QCOMPARE(code, expected);
    const QStringList written = entries(out);
    if (code != 0) {
        QVERIFY2(written.isEmpty(), qPrintable(written.join(QLatin1Char(' '))));
        return;
    }
    QCOMPARE(written, QStringList{QStringLiteral("damaged.pdf")});
    const int outputPages = PdfFixtures::pageCount(QDir(out).filePath(written.first()));
    QCOMPARE(outputPages, images ? 2 : 3); // every page of the document, as the row shows it
    QCOMPARE(item.pageCount(), outputPages);
}

QTEST_MAIN(tst_DamagedInputs)
#include "tst_DamagedInputs.moc"
