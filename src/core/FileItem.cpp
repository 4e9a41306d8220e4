/*
 * Holds one input file's path and type, formats its size for display, and relays a compression's
 * progress through signals. startProcess emits processing; fileProcessFinished records whether the
 * code was 0 and emits that code.
 */
#include "FileItem.h"

#include "CommonUtils.h"

#include <QDebug>
#include <QFileInfo>

FileItem::FileItem(const QString& path, QObject* parent)
    : QObject(parent)
    , m_fileType(QFileInfo(path).suffix())
    , m_filePath(path)
{
}

FileItem::~FileItem()
{
    qDebug() << "~FileItem()";
}

int FileItem::pdfCompress(const QString&, const QString&)
{
    // The base item compresses nothing: -1 is the code for no work done.
    return -1;
}

QString FileItem::fileName() const
{
    return QFileInfo(m_filePath).fileName();
}

QString FileItem::formatBytesOfFile() const
{
    return formatFileSize(QFileInfo(m_filePath).size());
}

QString FileItem::formatFileSize(qint64 bytes)
{
    // Each bound stays in the smaller unit: 1048576 bytes scale to 1024.0 and show as "1024 KB".
    if (bytes <= 1024)
        return QStringLiteral("%1 B").arg(bytes);

    QString unit;
    float scale;
    if (bytes <= 1048576) {
        unit = QStringLiteral("%1 KB");
        scale = 1.0f / 1024;
    } else if (bytes <= 1073741824) {
        unit = QStringLiteral("%1 MB");
        scale = 1.0f / 1048576;
    } else {
        unit = QStringLiteral("%1 GB");
        scale = 1.0f / 1073741824;
    }
    // Single precision on purpose: the shown sizes are what this arithmetic gives.
    const double value = double(float(bytes) * scale);
    return unit.arg(CommonUtils::getNonRoundingNumber(value, 2));
}

void FileItem::startProcess()
{
    emit processing();
}

void FileItem::fileProcessFinished(int code)
{
    // Any nonzero code leaves the item untreated, so isUntreated is true again.
    m_processed = code == 0;
    emit processFinishedSignal(code);
}
