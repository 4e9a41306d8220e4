#pragma once

#include "CompressFunction.h"
#include "FileItem.h"

// A PDF file of the list: probed and unlocked with qpdf, compressed with its own compressor.
// The item keeps what the probe and an unlock learned (flags, page count, icon, the accepted
// password), never qpdf's parsed document: that costs memory in proportion to the file and would
// stay for the item's whole life, so each probe or unlock reads the file afresh and lets it go.
class PDFFileItem : public FileItem, public CompressFunction
{
    Q_OBJECT

public:
    explicit PDFFileItem(const QString& path, QObject* parent = nullptr);
    ~PDFFileItem() override;

    bool isEncrypted() const override { return m_locked; }
    bool IsUserPasswordRequired() const { return m_userPasswordRequired; }
    bool IsMasterPasswordRequired() const { return m_masterPasswordRequired; }

    // Opens the file: false when it cannot be used at all (the list then drops it).
    bool initPDF();
    // Tries a password, opening the file again: the open or the owner password unlocks the file;
    // false when qpdf refuses it or the pages of the file it opens cannot be counted, and then
    // the item is as it was.
    bool PDFDecrypt(const QString& password);

    int pdfCompress(const QString& input, const QString& outputDir) override;
    void setCompressionOption(const CompressionOption& option) override;

signals:
    void CompressedInfo(const QString& name, const QString& size);
    void unlockSuccess();

private:
    // Opens the file without a password and reads the flags, the icon and the page count.
    bool readProbe();
    // Hands the memory a released document leaves behind back to the system.
    void releaseDocumentMemory() const;

    bool m_locked = false;
    bool m_userPasswordRequired = false;
    bool m_masterPasswordRequired = false; // encrypted, but opens without a password
    QString m_password;                    // the accepted password (open or owner), as typed
};
