#pragma once

#include "CompressionOption.h"

#include <QObject>
#include <QString>

// One input file of the list, with the signals through which its row follows a compression.
class FileItem : public QObject
{
    Q_OBJECT

public:
    explicit FileItem(const QString& path, QObject* parent = nullptr);
    ~FileItem() override;

    virtual bool isEncrypted() const { return false; }
    virtual int pdfCompress(const QString& input, const QString& outputDir);
    virtual void setCompressionOption(const CompressionOption&) {}

    QString fileName() const;
    QString filePath() const { return m_filePath; }
    QString getFileIcon() const { return m_iconName; }
    QString fileType() const { return m_fileType; }
    bool isUntreated() const { return !m_processed; }
    void changeProcessCompletionMark() { m_processed = false; }
    int pageCount() const { return m_pageCount; }
    // The size of the file on disk now, as shown to the user.
    QString formatBytesOfFile() const;
    // "%1 B" up to 1024 bytes, then KB, MB and GB, cut (not rounded) to two decimals.
    static QString formatFileSize(qint64 bytes);

    // Called in the task's thread when work on this item starts.
    void startProcess();

public slots:
    void fileProcessFinished(int code);

signals:
    void processFinishedSignal(int code);
    void processing();
    void outputFileSignal(const QString& path);

protected:
    QString m_fileType;
    bool m_processed = false;
    QString m_iconName;
    QString m_filePath;
    int m_pageCount = 1;
};
