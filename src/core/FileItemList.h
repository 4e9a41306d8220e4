#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

class FileItem;

// The ordered list of added files; owns its items.
class FileItemList : public QObject
{
    Q_OBJECT

public:
    explicit FileItemList(QObject* parent = nullptr);
    ~FileItemList() override;

    // Adds the usable PDF files among paths, in order; duplicates and other suffixes are skipped,
    // files that cannot be opened are dropped. New items follow the existing ones.
    void addFiles(const QStringList& paths);
    int fileCount() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    FileItem* getFileItem(int index) const { return m_items.at(index); }
    void removeAt(int index);
    void clear();
    // Whether a compression run can start: no file at all, or at least one not locked.
    bool allowedRun();

private:
    QList<FileItem*> m_items;
    QList<FileItem*> m_pdfItems;
    QStringList m_paths;
};
