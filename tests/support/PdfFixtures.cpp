#include "PdfFixtures.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace PdfFixtures {

namespace {

QImage noisyPhoto(int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int noise = int(random.bounded(48u));
            line[x] = qRgb((x * 255 / width + noise) & 0xff, (y * 255 / height + noise) & 0xff,
                           ((x + y) * 127 / (width + height) + noise) & 0xff);
        }
    }
    return image;
}

bool writePages(const QString& path, int pages, bool images)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(300);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(11);
    painter.setFont(font);
    const QRect page = painter.viewport();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            writer.newPage();
        painter.drawText(QRect(page.left(), page.top(), page.width(), 120), Qt::AlignLeft,
                         QStringLiteral("Page %1").arg(i + 1));
        if (images) {
            painter.drawImage(QRect(page.left(), page.top() + 150, page.width(), page.height() - 200),
                              noisyPhoto(1600, 2000, quint32(i + 1)));
        } else {
            QString text;
            for (int p = 0; p < 40; ++p)
                text += QStringLiteral("Paragraph %1 of page %2: the quick brown fox jumps over the lazy dog. ")
                            .arg(p + 1).arg(i + 1);
            painter.drawText(page.adjusted(0, 150, 0, 0), Qt::TextWordWrap, text);
        }
    }
    return painter.end();
}

} // namespace

bool makeTextPdf(const QString& path, int pages)
{
    return writePages(path, pages, false);
}

bool makeImagePdf(const QString& path, int pages)
{
    return writePages(path, pages, true);
}

bool encryptCopy(const QString& in, const QString& out, const QString& userPassword, Encryption encryption)
{
    return encryptCopyRaw(in, out, userPassword.toUtf8(), encryption);
}

bool encryptCopyRaw(const QString& in, const QString& out, const QByteArray& user, Encryption encryption)
{
    try {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(in).constData());
        // The writer keeps the file name's pointer (it goes into the document ID): keep it alive.
        const QByteArray outName = QFile::encodeName(out);
        QPDFWriter writer(pdf, outName.constData());
        const char* owner = "owner-secret";
        switch (encryption) {
        case Encryption::R3Rc4:
            writer.setR3EncryptionParametersInsecure(user.constData(), owner, true, true, true, true, true, true,
                                                     qpdf_r3p_full);
            break;
        case Encryption::R4Aes128:
            writer.setR4EncryptionParametersInsecure(user.constData(), owner, true, true, true, true, true,
                                                     true, qpdf_r3p_full, true, true);
            break;
        case Encryption::R5Aes256:
            writer.setR5EncryptionParameters(user.constData(), owner, true, true, true, true, true, true,
                                             qpdf_r3p_full, true);
            break;
        case Encryption::R6Aes256:
            writer.setR6EncryptionParameters(user.constData(), owner, true, true, true, true, true, true,
                                             qpdf_r3p_full, true);
            break;
        }
        writer.write();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool damagedCopy(const QString& in, const QString& out, int keepBytes)
{
    QFile source(in);
    QFile target(out);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly))
        return false;
    return target.write(source.read(keepBytes)) > 0;
}

int pageCount(const QString& path, const QString& password)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        const QByteArray pass = password.toUtf8();
        pdf.processFile(QFile::encodeName(path).constData(), pass.constData());
        return int(QPDFPageDocumentHelper(pdf).getAllPages().size());
    } catch (const std::exception&) {
        return -1;
    }
}

} // namespace PdfFixtures
