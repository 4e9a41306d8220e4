// The cached reader must read every file as qpdf's own reader does, damaged ones included (qpdf
// then searches the file for objects), across block boundaries and with blocks evicted.

#include "CachedFileInput.h"
#include "PdfFixtures.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <functional>
#include <string>

namespace {

using Damage = std::function<QByteArray(QByteArray)>;

// What a reader made of a file: how opening ended, the pages found and qpdf's warnings.
struct Reading
{
    std::string failure; // the exception's text, empty when the file opened
    int errorCode = -1;  // the QPDFExc code, -1 for another exception or none
    int pages = -1;
    size_t warnings = 0;
    std::string rootCount;
};

Reading readWith(const std::function<void(QPDF&)>& open)
{
    Reading reading;
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    try {
        open(pdf);
        reading.rootCount = pdf.getRoot().getKey("/Pages").getKey("/Count").unparse();
        reading.pages = int(QPDFPageDocumentHelper(pdf).getAllPages().size());
    } catch (const QPDFExc& e) {
        reading.failure = e.what();
        reading.errorCode = e.getErrorCode();
    } catch (const std::exception& e) {
        reading.failure = e.what();
    }
    reading.warnings = pdf.getWarnings().size();
    return reading;
}

} // namespace

Q_DECLARE_METATYPE(Damage)

class tst_CachedFileInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsAsQpdfDoes_data();
    void readsAsQpdfDoes();
    void missingFileThrows();

private:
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
    QVERIFY(PdfFixtures::encryptCopy(text, locked, QStringLiteral("user")));
    for (auto [path, bytes] : {std::make_pair(text, &m_text), std::make_pair(images, &m_images),
                               std::make_pair(locked, &m_locked)}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        *bytes = file.readAll();
    }
    QVERIFY(m_images.size() > 8 * 64 * 1024);
}

void tst_CachedFileInput::readsAsQpdfDoes_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<Damage>("damage");

    const Damage intact = [](QByteArray b) { return b; };
    for (const char* source : {"text", "images"}) {
        const auto row = [&](const char* name, const Damage& damage) {
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(source), QLatin1String(name))))
                << QString::fromLatin1(source) << QByteArray() << damage;
        };
        row("intact", intact);
        row("cut at half", [](QByteArray b) { return b.left(b.size() / 2); });
        row("cross-reference table removed", [](QByteArray b) {
            const int from = b.lastIndexOf("xref");
            const int to = b.lastIndexOf("trailer");
            return from >= 0 && to > from ? b.remove(from, to - from) : b;
        });
        row("startxref points past the end", [](QByteArray b) {
            return b.left(b.lastIndexOf("startxref")) + "startxref\n99999999\n%%EOF\n";
        });
        row("lines end in CR", [](QByteArray b) { return b.replace('\n', '\r'); });
        row("lines end in CR LF", [](QByteArray b) { return b.replace("\n", "\r\n"); });
        row("garbage appended", [](QByteArray b) { return b + QByteArray(200000, '\n'); });
        row("nothing but line ends", [](QByteArray b) { return QByteArray(b.size(), '\n'); });
    }
    QTest::newRow("locked, right password") << "locked" << QByteArray("user") << intact;
    QTest::newRow("locked, no password") << "locked" << QByteArray() << intact;
    QTest::newRow("empty file") << "text" << QByteArray() << Damage([](QByteArray) { return QByteArray(); });
}

void tst_CachedFileInput::readsAsQpdfDoes()
{
    QFETCH(QString, source);
    QFETCH(QByteArray, password);
    QFETCH(Damage, damage);

    const QByteArray& original = source == QLatin1String("text") ? m_text
                                 : source == QLatin1String("images") ? m_images : m_locked;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.pdf"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(damage(original));
    }
    const QByteArray name = QFile::encodeName(path);
    const char* pass = password.isEmpty() ? nullptr : password.constData();
    const Reading theirs = readWith([&](QPDF& pdf) { pdf.processFile(name.constData(), pass); });
    const Reading ours = readWith([&](QPDF& pdf) { CachedFileInput::process(pdf, path, pass); });

    QCOMPARE(ours.failure.empty(), theirs.failure.empty());
    QCOMPARE(ours.errorCode, theirs.errorCode);
    QCOMPARE(ours.pages, theirs.pages);
    QCOMPARE(ours.rootCount, theirs.rootCount);
    QCOMPARE(ours.warnings, theirs.warnings);
}

void tst_CachedFileInput::missingFileThrows()
{
    QPDF pdf;
    QVERIFY_EXCEPTION_THROWN(CachedFileInput::process(pdf, m_dir.filePath(QStringLiteral("none.pdf")), nullptr),
                             std::runtime_error);
}

QTEST_MAIN(tst_CachedFileInput)
#include "tst_CachedFileInput.moc"
