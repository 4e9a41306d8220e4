/*
 * Runs one file's work on a pool thread. It marks the item started, calls pdfCompress only in
 * compress mode and reports the code through finished.
 */
#include "FunctionRunnable.h"

#include "FileItem.h"
#include "LocatedLine.h"

#include <QDebug>
#include <QThread>

FunctionRunnable::FunctionRunnable(FunctionMode mode, FileItem* item, const QString& outputDir, QObject* parent)
    : QObject(parent)
    , m_item(item)
    , m_filePath(item->filePath())
    , m_outputDir(outputDir)
    , m_mode(mode)
{
    setAutoDelete(true);
}

FunctionRunnable::~FunctionRunnable()
{
    // Logs the kept path, because the item may already be deleted.
    locatedLine(qDebug(), "functionRunnable", "~FunctionRunnable", 22) << "Thread end: " << m_filePath;
}

void FunctionRunnable::run()
{
    locatedLine(qDebug(), "functionRunnable", "run", 30) << "Thread running: " << QThread::currentThreadId();
    m_item->startProcess();
    int code = -1;
    if (m_mode == FunctionCompress)
        code = m_item->pdfCompress(m_filePath, m_outputDir);
    emit finished(code); // the last use of the item
}
