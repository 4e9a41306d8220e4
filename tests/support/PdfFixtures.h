#pragma once

#include <QByteArray>
#include <QString>

// Test PDFs made on the spot: text pages, pages of photo-like raster images, encrypted and
// damaged copies, and a page count read back with qpdf.
namespace PdfFixtures {

enum class Encryption { R3Rc4, R4Aes128, R5Aes256, R6Aes256 };

// A PDF of pages with several paragraphs of text each. Needs a QGuiApplication.
bool makeTextPdf(const QString& path, int pages);
// A PDF of pages that each carry a large, noisy colour image at high resolution, so that
// downsampling to a low resolution makes the file much smaller. Needs a QGuiApplication.
bool makeImagePdf(const QString& path, int pages);
// A copy of in, encrypted with an open (user) password and an owner password.
bool encryptCopy(const QString& in, const QString& out, const QString& userPassword,
                 Encryption encryption = Encryption::R6Aes256);
// The same, with the user password given as the bytes the file is to store.
bool encryptCopyRaw(const QString& in, const QString& out, const QByteArray& userPassword, Encryption encryption);
// The first bytes of in only: a file that no PDF reader can open.
bool damagedCopy(const QString& in, const QString& out, int keepBytes = 300);
// Number of pages as qpdf reads them, or -1 when qpdf cannot open the file.
int pageCount(const QString& path, const QString& password = QString());

} // namespace PdfFixtures
