/*
 * Keeps the items and their paths in two lists of the same order, plus the PDF items. addFiles
 * appends to every list and removeAt takes one index out of each.
 */
#include "FileItemList.h"

#include "PDFFileItem.h"

#include <QFileInfo>

#include <algorithm>

FileItemList::FileItemList(QObject* parent)
    : QObject(parent)
{
}

FileItemList::~FileItemList()
{
    clear();
}

void FileItemList::addFiles(const QStringList& paths)
{
    for (const QString& path : paths) {
        if (m_paths.contains(path))
            continue;
        // The suffix only has to contain pdf, in any letter case.
        if (!QFileInfo(path).suffix().contains(QLatin1String("pdf"), Qt::CaseInsensitive))
            continue;
        auto* item = new PDFFileItem(path);
        // A failed item is deleted, so its path stays free for a later try.
        if (!item->initPDF()) {
            delete item;
            continue;
        }
        m_pdfItems.append(item);
        m_items.append(item);
        m_paths.append(path);
    }
}

void FileItemList::removeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    FileItem* item = m_items.at(index);
    m_pdfItems.removeOne(item);
    delete item;
    m_items.removeAt(index);
    m_paths.removeAt(index);
}

void FileItemList::clear()
{
    // Removing from the back keeps the remaining indexes valid.
    for (int i = m_items.size() - 1; i >= 0; --i)
        removeAt(i);
}

bool FileItemList::allowedRun()
{
    if (m_pdfItems.isEmpty())
        return true;
    return std::any_of(m_pdfItems.cbegin(), m_pdfItems.cend(),
                       [](const FileItem* item) { return !item->isEncrypted(); });
}
