/*
 * Builds the benchmark's input PDFs with QPdfWriter. Image files get one generated photo-like
 * picture per page, and text files get a section heading plus up to five wrapped paragraphs per
 * page. make turns the Shape into one Job per file, named image-NN.pdf or text-NN.pdf in dir, and
 * writes every file on a local QThreadPool. Each task opens its own writer and painter, and the
 * tasks share only an atomic failure flag. Seeds come from the file number, so the same Shape
 * draws the same pages each time.
 */
#include "BenchCorpus.h"

#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QThreadPool>

#include <atomic>
#include <cmath>

namespace BenchCorpus {

namespace {

// The writer is set to this resolution, so the painter's viewport is measured in 300-dpi device
// pixels. Every layout number below (the 120-pixel heading strip, the 150 and 160 offsets, the
// 60-pixel gaps) is in those pixels.
constexpr int kResolution = 300; // of the page, in dots per inch

// Smooth colour waves under a little noise: compresses like a photograph, so the input carries it
// as JPEG. 1800 pixels across an A4 page give about 220 dpi, above every level up to 7.
QImage photo(quint32 seed)
{
    // 2250 / 1800 = 1.25, the ratio writeFile keeps when it scales the picture to the page width.
    const int width = 1800;
    const int height = 2250;
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    // Wave counts vary with the seed: seed 3 gives fx = 5 and fy = 6, so files differ in pattern
    // as well as in noise.
    const double fx = 2.0 + seed % 5;
    const double fy = 3.0 + seed % 7;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double v = double(y) / height;
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width;
            // The same noise, 0 to 11, is added to all three channels of a pixel.
            const int noise = int(random.bounded(12u));
            // 6.283 is about 2π, so fx counts whole waves across the width. Each channel is 127 ±
            // 100 plus the noise, which keeps it within about 27 to 238, inside the range qBound
            // allows.
            const int r = int(127 + 100 * std::sin(fx * u * 6.283 + v * 3.0)) + noise;
            const int g = int(127 + 100 * std::sin(fy * v * 6.283 + u * 2.0)) + noise;
            const int b = int(127 + 100 * std::cos((u + v) * 9.0 + seed)) + noise;
            line[x] = qRgb(qBound(0, r, 255), qBound(0, g, 255), qBound(0, b, 255));
        }
    }
    return image;
}

QString paragraph(quint32 seed, int page, int number)
{
    static const QStringList sentences{
        QStringLiteral("The committee reviewed the figures for the quarter and found them in line with the plan."),
        QStringLiteral("Shipping costs rose slightly, while the cost of materials fell for the third month running."),
        QStringLiteral("Pack my box with five dozen liquor jugs; the quick brown fox jumps over the lazy dog."),
        QStringLiteral("Each department submitted its estimate before the deadline, 0123456789 times over."),
        QStringLiteral("Further details are given in the appendix, together with the tables of section four."),
    };
    // The page.paragraph prefix, e.g. "3.2 ", tells paragraphs apart. The six sentences cycle
    // through five, so one sentence repeats in each paragraph. With seed 1, page 1, paragraph 1
    // the indices are 3, 4, 0, 1, 2, 3.
    QString text = QStringLiteral("%1.%2 ").arg(page).arg(number);
    for (int i = 0; i < 6; ++i)
        text += sentences.at((seed + page + number + i) % sentences.size()) + QLatin1Char(' ');
    return text;
}

// Returns false when the painter cannot begin on the writer, otherwise whatever QPainter::end
// reports. With pages of 0 or less the loop never runs.
bool writeFile(const QString& path, bool images, int pages, quint32 seed)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(kResolution);
    writer.setCreator(QStringLiteral("pressvane_bench"));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const QRect page = painter.viewport();
    QFont heading(QStringLiteral("DejaVu Sans"));
    heading.setPointSize(16);
    heading.setBold(true);
    QFont body(QStringLiteral("DejaVu Serif"));
    body.setPointSize(12);

    for (int i = 0; i < pages; ++i) {
        // begin already opened the first page, so a new page is started only between pages.
        if (i > 0)
            writer.newPage();
        painter.setFont(heading);
        painter.drawText(QRect(page.left(), page.top(), page.width(), 120), Qt::AlignLeft,
                         QStringLiteral("Section %1").arg(i + 1));
        if (images) {
            // Page i of file s uses seed s * 1000 + i, e.g. file 2, page 5 uses 2005. Pages and
            // files get distinct pictures while a file has fewer than 1000 pages.
            const QImage image = photo(seed * 1000 + quint32(i));
            const int height = page.width() * image.height() / image.width();
            painter.drawImage(QRect(page.left(), page.top() + 150, page.width(), height), image);
            continue;
        }
        // Five paragraphs, about 2,700 characters: a page of a report rather than a wall of text.
        painter.setFont(body);
        int top = page.top() + 160;
        for (int p = 1; p <= 5 && top < page.bottom() - 200; ++p) {
            const QRect area(page.left(), top, page.width(), page.bottom() - top);
            const QString text = paragraph(seed, i + 1, p);
            // The wrapped text is measured before drawing, so a paragraph that would run past the
            // bottom is left out whole rather than clipped.
            const QRect used = painter.boundingRect(area, Qt::TextWordWrap, text);
            if (used.bottom() > page.bottom())
                break;
            painter.drawText(area, Qt::TextWordWrap, text);
            top = used.bottom() + 60;
        }
    }
    return painter.end();
}

// One file's parameters, copied by value into its task.
struct Job
{
    QString path;
    bool images;
    int pages;
    quint32 seed;
};

} // namespace

QStringList make(const QString& dir, const Shape& shape)
{
    // If the folder cannot be made, nothing is written and the result is empty.
    if (!QDir().mkpath(dir))
        return {};
    QVector<Job> jobs;
    // Numbers are zero-padded to two digits (image-01.pdf). Image and text files both take seeds
    // 1, 2, …, so image-01 and text-01 share seed 1.
    for (int i = 1; i <= shape.imageFiles; ++i)
        jobs.push_back({QDir(dir).filePath(QStringLiteral("image-%1.pdf").arg(i, 2, 10, QLatin1Char('0'))),
                        true, shape.imagePages, quint32(i)});
    for (int i = 1; i <= shape.textFiles; ++i)
        jobs.push_back({QDir(dir).filePath(QStringLiteral("text-%1.pdf").arg(i, 2, 10, QLatin1Char('0'))),
                        false, shape.textPages, quint32(i)});

    std::atomic<bool> ok{true};
    // A local pool, so the global pool's settings are left alone and waitForDone waits only for
    // these jobs.
    QThreadPool pool;
    for (const Job& job : jobs) {
        // ok is captured by reference, which holds because waitForDone below returns only after
        // every task has ended.
        pool.start([&ok, job] {
            if (!writeFile(job.path, job.images, job.pages, job.seed))
                ok = false;
        });
    }
    pool.waitForDone();
    // One failed file empties the result, though the files that were written stay on disk.
    if (!ok)
        return {};
    QStringList paths;
    // Paths are listed in job order, image files first, not in the order the files finished.
    for (const Job& job : jobs)
        paths << job.path;
    return paths;
}

} // namespace BenchCorpus
