#pragma once

#include "FunctionMode.h"

#include <QObject>
#include <QRunnable>
#include <QString>

class FileItem;

// One file's work on the global thread pool; the pool deletes it after run().
class FunctionRunnable : public QObject, public QRunnable
{
    Q_OBJECT

public:
    FunctionRunnable(FunctionMode mode, FileItem* item, const QString& outputDir, QObject* parent = nullptr);
    ~FunctionRunnable() override;

    void run() override;

signals:
    // 0 success, -1 no work done, otherwise the compressor's code.
    void finished(int code);

private:
    // Not owned. Never touched after finished: a receiver of that signal may delete the item.
    FileItem* m_item;
    QString m_filePath; // the item's path, kept for the line the task writes as it ends
    QString m_outputDir;
    FunctionMode m_mode;
};
