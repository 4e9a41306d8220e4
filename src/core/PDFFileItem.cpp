#include "PDFFileItem.h"

#include "LocatedLine.h"

#include <QDebug>
#include <QFile>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QUtil.hh>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const QString kIconOpen = QStringLiteral("PDF-3x.png");
const QString kIconLocked = QStringLiteral("PDFLock-3x.png");

int countPages(QPDF& pdf)
{
    return int(QPDFPageDocumentHelper(pdf).getAllPages().size());
}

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
    m_qpdf.reset();
    locatedLine(qDebug(), "PDFFileItem", "~PDFFileItem", 51) << "~PDFFileItem()";
}

bool PDFFileItem::initPDF()
{
    qDebug() << "Open file: " << m_filePath;
    m_qpdf = std::make_unique<QPDF>();
    try {
        m_qpdf->processFile(QFile::encodeName(m_filePath).constData(), nullptr);
    } catch (const QPDFExc& e) {
        if (e.getErrorCode() != qpdf_e_password) {
            locatedLine(qWarning(), "PDFFileItem", "initPDF", 181) << "File open failed: " << m_filePath;
            return false;
        }
        if (m_qpdf->userPasswordMatched()) {
            m_iconName = kIconOpen;
        } else {
            m_locked = true;
            m_iconName = kIconLocked;
            m_userPasswordRequired = true;
            m_masterPasswordRequired = false;
        }
        m_qpdf->closeInputSource();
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
        m_masterPasswordRequired = m_qpdf->isEncrypted();
        m_pageCount = countPages(*m_qpdf);
        m_pageCountKnown = true;
    } catch (const std::exception&) {
        // Opens, but its pages cannot be counted: kept with one page; Ghostscript decides.
    }
    // Everything needed is read: give the file handle back, so that any number of files can be added.
    m_qpdf->closeInputSource();
    return true;
}

bool PDFFileItem::PDFDecrypt(const QString& password)
{
    if (m_qpdf)
        m_qpdf->closeInputSource();
    const QByteArray path = QFile::encodeName(m_filePath);
    try {
        for (const std::string& candidate : passwordCandidates(password)) {
            m_qpdf = std::make_unique<QPDF>();
            try {
                m_qpdf->processFile(path.constData(), candidate.c_str());
            } catch (const QPDFExc& e) {
                if (e.getErrorCode() == qpdf_e_password)
                    continue; // not this form of the password
                throw;
            }
            if (m_qpdf->userPasswordMatched()) {
                m_locked = false;
                m_pageCount = countPages(*m_qpdf);
                m_pageCountKnown = true;
                m_password = password;
                setPasswordBytes(QByteArray::fromStdString(candidate));
                m_qpdf->closeInputSource();
                emit unlockSuccess();
            } else {
                m_qpdf->closeInputSource(); // the owner password: opens, but the file stays locked
            }
            return true;
        }
    } catch (const std::exception&) {
    }
    if (m_qpdf)
        m_qpdf->closeInputSource();
    qDebug() << "Incorrect password.";
    return false;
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
