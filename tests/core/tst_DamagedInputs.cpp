// Damaged PDFs of many kinds go through the probe and the compression the way the program takes
// them: nothing crashes, and a run either writes one complete output under the input's name or
// fails and leaves the folder as it was. Never a success with a broken or missing file.

#include "PDFFileItem.h"
#include "PdfFixtures.h"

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
    QTest::addColumn<bool>("images");
    QTest::addColumn<Damage>("damage");

    for (const bool images : {false, true}) {
        const QByteArray kind = images ? "images, " : "text, ";
        auto row = [&](const char* name, const Damage& damage) {
            QTest::newRow(kind + name) << images << damage;
        };
        row("cut at a tenth", [](QByteArray b) { return truncated(b, 0.1); });
        row("cut at half", [](QByteArray b) { return truncated(b, 0.5); });
        row("cut before the cross-reference table", [](QByteArray b) { return b.left(b.lastIndexOf("xref")); });
        row("cut inside the trailer", [](QByteArray b) { return b.left(b.lastIndexOf("trailer") + 12); });
        row("end of file marker missing", [](QByteArray b) { return b.left(b.lastIndexOf("%%EOF")); });
        row("startxref points past the end", [](QByteArray b) {
            const int at = b.lastIndexOf("startxref");
            return b.left(at) + "startxref\n99999999\n%%EOF\n";
        });
        row("cross-reference table removed", [](QByteArray b) {
            const int from = b.lastIndexOf("xref");
            const int to = b.lastIndexOf("trailer");
            return from >= 0 && to > from ? b.remove(from, to - from) : b;
        });
        row("no catalogue in the trailer", [](QByteArray b) { return replacedOnce(b, "/Root", "/Xoot", b.lastIndexOf("trailer")); });
        row("page tree names a missing object", [](QByteArray b) { return replacedOnce(b, "/Kids [", "/Kids [9999 0 R "); });
        row("stream longer than its length says", [](QByteArray b) { return replacedOnce(b, "/Length ", "/Length 9"); });
        row("stream data scrambled", [](QByteArray b) { return streamsScrambled(b); });
        row("header damaged", [](QByteArray b) { return replacedOnce(b, "%PDF-", "%PXF-"); });
        row("garbage appended", [](QByteArray b) { return b + QByteArray(4096, '\xff'); });
        row("a few bytes flipped", [](QByteArray b) { return flipped(b, 8, 7); });
        row("many bytes flipped", [](QByteArray b) { return flipped(b, 400, 11); });
    }
}

void tst_DamagedInputs::runEndsCompleteOrClean()
{
    QFETCH(bool, images);
    QFETCH(Damage, damage);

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
    if (!item.initPDF() || item.isEncrypted())
        return; // dropped from the list, as the program does: nothing to compress

    item.setCompressionOption(CompressionOption{MediumCompression, 5});
    const int code = item.pdfCompress(input, out);
    const QStringList written = entries(out);
    if (code != 0) {
        QVERIFY2(written.isEmpty(), qPrintable(written.join(QLatin1Char(' '))));
        return;
    }
    QCOMPARE(written, QStringList{QStringLiteral("damaged.pdf")});
    const int inputPages = PdfFixtures::pageCount(input);
    const int outputPages = PdfFixtures::pageCount(QDir(out).filePath(written.first()));
    QVERIFY(outputPages > 0);
    if (inputPages > 0)
        QCOMPARE(outputPages, inputPages);
}

QTEST_MAIN(tst_DamagedInputs)
#include "tst_DamagedInputs.moc"
