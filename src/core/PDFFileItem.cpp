#include "PDFFileItem.h"

#include "CachedFileInput.h"
#include "HeapTrim.h"
#include "LocatedLine.h"
#include "PageCount.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QUtil.hh>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const QString kIconOpen = QStringLiteral("PDF-3x.png");
const QString kIconLocked = QStringLiteral("PDFLock-3x.png");
constexpr qint64 kTrimAfterBytes = 1 << 20;
constexpr int kTrimAfterPages = 50;

// The forms in which a typed password may be stored in a file: as typed (UTF-8), and for older
// encryption in PDFDocEncoding or one of the other encodings qpdf's own tools try.
std::vector<std::string> passwordCandidates(const QString& password)
{
    const std::string typed = password.toStdString();
    std::vector<std::string> candidates{typed};
    const auto add = [&candidates](const std::string& candidate) {
        if (!candidate.empty() && std::find(candidates.begin(), candidates.end(), candidate) == candidates.end())
            candidates.push_back(candidate);
    };
    std::string pdfDoc;
    if (QUtil::utf8_to_pdf_doc(typed, pdfDoc))
        add(pdfDoc);
    for (const std::string& repaired : QUtil::possible_repaired_encodings(typed))
        add(repaired);
    return candidates;
}

} // namespace

PDFFileItem::PDFFileItem(const QString& path, QObject* parent)
    : FileItem(path, parent)
{
}

PDFFileItem::~PDFFileItem()
{
    locatedLine(qDebug(), "PDFFileItem", "~PDFFileItem", 51) << "~PDFFileItem()";
}

bool PDFFileItem::initPDF()
{
    qDebug() << "Open file: " << m_filePath;
    const bool usable = readProbe();
    releaseDocumentMemory();
    return usable;
}

void PDFFileItem::releaseDocumentMemory() const
{
    // A large or long document leaves megabytes that the C library would keep; what a small one
    // leaves is reused by the next, and trimming a heap that holds many rows is not free.
    if (m_pageCount >= kTrimAfterPages || QFileInfo(m_filePath).size() >= kTrimAfterBytes)
        HeapTrim::releaseFreeMemory();
}

bool PDFFileItem::readProbe()
{
    // The document lives only while this function reads from it: its memory grows with the file.
    QPDF pdf;
    try {
        CachedFileInput::process(pdf, m_filePath, nullptr);
    } catch (const QPDFExc& e) {
        if (e.getErrorCode() != qpdf_e_password) {
            locatedLine(qWarning(), "PDFFileItem", "initPDF", 181) << "File open failed: " << m_filePath;
            return false;
        }
        if (pdf.userPasswordMatched()) {
            m_iconName = kIconOpen;
        } else {
            m_locked = true;
            m_iconName = kIconLocked;
            m_userPasswordRequired = true;
            m_masterPasswordRequired = false;
        }
        return true;
    } catch (const std::exception&) {
        locatedLine(qWarning(), "PDFFileItem", "initPDF", 181) << "File open failed: " << m_filePath;
        return false;
    }

    m_iconName = kIconOpen;
    m_masterPasswordRequired = false;
    m_locked = false;
    m_userPasswordRequired = false;
    try {
        m_masterPasswordRequired = pdf.isEncrypted();
        const int pages = PageCount::of(pdf);
        // A page tree that loops, nests too deep or holds a node that is not clearly a page or a
        // branch: no run could check its output.
        if (pages < 0) {
            locatedLine(qWarning(), "PDFFileItem", "initPDF", 181) << "File open failed: " << m_filePath;
            return false;
        }
        m_pageCount = pages;
    } catch (const std::exception&) {
        // Opens, but qpdf cannot read its pages: kept with one page; Ghostscript decides.
    }
    return true;
}

bool PDFFileItem::PDFDecrypt(const QString& password)
{
    const QByteArray path = QFile::encodeName(m_filePath);
    bool opened = false;
    bool unlocked = false;
    try {
        for (const std::string& candidate : passwordCandidates(password)) {
            // Each attempt opens the file afresh; its document is gone when the attempt ends.
            QPDF pdf;
            try {
                pdf.processFile(path.constData(), candidate.c_str());
            } catch (const QPDFExc& e) {
                if (e.getErrorCode() == qpdf_e_password)
                    continue; // not this form of the password
                throw;
            }
            // The owner password opens the document as well as the open password does: every
            // reader takes either, and so do Ghostscript and the re-encryption of the output.
            if (pdf.userPasswordMatched() || pdf.ownerPasswordMatched()) {
                // Counted before anything changes: an unlock whose count fails leaves the item
                // as it was.
                const int pages = PageCount::of(pdf);
                if (pages < 0)
                    break;
                m_locked = false;
                m_pageCount = pages;
                m_password = password;
                setPasswordBytes(QByteArray::fromStdString(candidate));
                unlocked = true;
            }
            opened = true;
            break;
        }
    } catch (const std::exception&) {
        opened = false;
    }
    releaseDocumentMemory();
    if (!opened) {
        qDebug() << "Incorrect password.";
        return false;
    }
    if (unlocked)
        emit unlockSuccess();
    return true;
}

int PDFFileItem::pdfCompress(const QString& input, const QString& outputDir)
{
    locatedLine(qDebug(), "PDFFileItem", "pdfCompress", 252) << "Compressing: " << input;
    // The compressor checks its output (pages, size, encryption) before it gives it its name.
    const Result result = compress(input, outputDir, m_password);
    if (result.code == 0) {
        emit CompressedInfo(getCompressedName(), formatFileSize(getCompressedSize()));
        emit outputFileSignal(result.outputPath);
        locatedLine(qDebug(), "PDFFileItem", "pdfCompress", 263) << "Compress success: " << result.outputPath;
    }
    return result.code;
}

void PDFFileItem::setCompressionOption(const CompressionOption& option)
{
    setLevel(option);
}
