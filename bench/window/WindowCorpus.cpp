/*
 * Builds the benchmark's PDF corpus. draw renders two template documents into the folder, and make
 * copies them under numbered names, one page for odd numbers and two pages for even ones,
 * returning the copied paths in order. Failing to create the folder, draw a template or copy a
 * file gives an empty list.
 */
#include "WindowCorpus.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>

namespace WindowCorpus {

namespace {

bool draw(const QString& path, int pages)
{
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    painter.setFont(QFont(QStringLiteral("Arial"), 12));
    for (int page = 1; page <= pages; ++page) {
        // The writer opens on its first page, so only later pages need newPage.
        if (page > 1)
            writer.newPage();
        painter.drawText(QRect(200, 200, 2000, 400), Qt::TextWordWrap,
                         QStringLiteral("Page %1 of a small document added to the list.").arg(page));
    }
    return painter.end();
}

} // namespace

QStringList make(const QString& folder, int count)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")))
        return {};
    const QString onePage = dir.filePath(QStringLiteral("template-1.pdf"));
    const QString twoPages = dir.filePath(QStringLiteral("template-2.pdf"));
    if (!draw(onePage, 1) || !draw(twoPages, 2))
        return {};
    QStringList paths;
    for (int i = 1; i <= count; ++i) {
        const QString path = dir.filePath(QStringLiteral("file%1.pdf").arg(i, 5, 10, QLatin1Char('0')));
        // QFile::copy does not overwrite, so a file left by an earlier run is removed first.
        QFile::remove(path);
        if (!QFile::copy(i % 2 ? onePage : twoPages, path))
            return {};
        paths << path;
    }
    return paths;
}

} // namespace WindowCorpus
