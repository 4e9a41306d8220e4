/*
 * Generates the benchmark's PDF corpus: small files of one to four pages, a large manual in plain
 * and password-locked form, a report, a photo book, and a batch of short files followed by one
 * long file. files only builds the list of paths, derived from the constants, so callers can find
 * the files without making them. make draws each file with QPdfWriter in a thread pool, and for
 * the manual and the report rewrites the drawn copy with qpdf to add links, outlines and object
 * streams. Text and figures come from fixed seeds and page numbers, so the drawing input is the
 * same on every run.
 */
#include "ItemsCorpus.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QThreadPool>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <atomic>
#include <cmath>
#include <functional>

namespace ItemsCorpus {

namespace {

// Named small-001.pdf to small-400.pdf by files().
constexpr int kSmallFiles = 400;
constexpr int kManualPages = 1200;
constexpr int kReportPages = 300;
constexpr int kPhotoPages = 24;
// 23 short files of kShortPages come first, then one long file of kLongPages numbered 24.
constexpr int kShortFiles = 23;
constexpr int kShortPages = 20;
constexpr int kLongPages = 120;

QString paragraph(int page, int number)
{
    static const QStringList sentences{
        QStringLiteral("The committee reviewed the figures for the quarter and found them in line with the plan."),
        QStringLiteral("Shipping costs rose slightly, while the cost of materials fell for the third month running."),
        QStringLiteral("Pack my box with five dozen liquor jugs; the quick brown fox jumps over the lazy dog."),
        QStringLiteral("Press the button on the left for three seconds until the light blinks twice, then release it."),
        QStringLiteral("Further details are given in the appendix, together with the tables of section four."),
    };
    QString text = QStringLiteral("%1.%2 ").arg(page).arg(number);
    for (int i = 0; i < 5; ++i)
        text += sentences.at((page + number + i) % sentences.size()) + QLatin1Char(' ');
    return text;
}

// A small figure: smooth shapes under noise, different on every page, so that it does not
// compress to nothing.
QImage figure(quint32 seed, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width;
            const double v = double(y) / height;
            // A value from 0 to 9, the same for all three channels of the pixel.
            const int noise = int(random.bounded(10u));
            // Each channel is 127 plus or minus 90 from a wave, plus the noise, clamped to 0..255;
            // the seed shifts the first two waves so pages differ.
            line[x] = qRgb(qBound(0, int(127 + 90 * std::sin(u * 9 + seed)) + noise, 255),
                           qBound(0, int(127 + 90 * std::cos(v * 7 + seed)) + noise, 255),
                           qBound(0, int(127 + 90 * std::sin((u + v) * 5)) + noise, 255));
        }
    }
    return image;
}

struct Look
{
    int pages = 1;
    int paragraphs = 4;
    QSize figure;      // none when empty
    bool photo = false; // the figure fills the page
};

bool draw(const QString& path, const Look& look, quint32 seed)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("pressvane_items_bench"));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const QRect page = painter.viewport();
    QFont heading(QStringLiteral("DejaVu Sans"));
    heading.setPointSize(16);
    heading.setBold(true);
    QFont body(QStringLiteral("DejaVu Serif"));
    body.setPointSize(11);
    for (int i = 0; i < look.pages; ++i) {
        if (i > 0)
            writer.newPage();
        painter.setFont(heading);
        painter.drawText(QRect(page.left(), page.top(), page.width(), 120), Qt::AlignLeft,
                         QStringLiteral("Section %1").arg(i + 1));
        // The heading has a 120-unit band; the figure or text starts 160 units below the top.
        int top = page.top() + 160;
        if (!look.figure.isEmpty()) {
            const QImage image = figure(seed * 10000 + quint32(i), look.figure.width(), look.figure.height());
            const int width = look.photo ? page.width() : page.width() / 2;
            // Keeps the figure's proportions: a 240 x 160 figure drawn 1000 wide is 1000 * 160 /
            // 240 = 666 high.
            const int height = width * image.height() / image.width();
            painter.drawImage(QRect(page.left(), top, width, height), image);
            top += height + 60;
        }
        painter.setFont(body);
        // Stops when less than 200 units remain above the bottom, or when a paragraph would run
        // past it.
        for (int p = 1; p <= look.paragraphs && top < page.bottom() - 200; ++p) {
            const QRect area(page.left(), top, page.width(), page.bottom() - top);
            const QString text = paragraph(i + 1, p);
            const QRect used = painter.boundingRect(area, Qt::TextWordWrap, text);
            if (used.bottom() > page.bottom())
                break;
            painter.drawText(area, Qt::TextWordWrap, text);
            top = used.bottom() + 50;
        }
    }
    // False when the writer could not finish the file.
    return painter.end();
}

// Rewrites a drawn file the way large manuals come: links on every page to other pages, an
// outline entry per page, everything packed into object streams; with a password when given.
bool reshape(const QString& in, const QString& out, const char* password)
{
    try {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(in).constData());
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
        const int count = int(pages.size());
        QPDFObjectHandle outlines = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Outlines >>"));
        QPDFObjectHandle previous;
        for (int i = 0; i < count; ++i) {
            QPDFObjectHandle page = pages.at(i).getObjectHandle();
            QPDFObjectHandle annots = QPDFObjectHandle::newArray();
            // Eight links along the page foot, each 40 wide, from x = 60 to 100 up to x = 480 to
            // 520.
            for (int l = 0; l < 8; ++l) {
                QPDFObjectHandle link = QPDFObjectHandle::parse(
                    "<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect [" + std::to_string(60 + l * 60)
                    + " 40 " + std::to_string(100 + l * 60) + " 52] >>");
                QPDFObjectHandle dest = QPDFObjectHandle::newArray();
                // Points at page (i + 7l + 1) % count: with count 300, i = 299 and l = 1 that is
                // (299 + 7 + 1) % 300 = 7, wrapping to the front.
                dest.appendItem(pages.at((i + 7 * l + 1) % count).getObjectHandle());
                dest.appendItem(QPDFObjectHandle::newName("/Fit"));
                link.replaceKey("/Dest", dest);
                annots.appendItem(pdf.makeIndirectObject(link));
            }
            page.replaceKey("/Annots", annots);

            QPDFObjectHandle entry = QPDFObjectHandle::newDictionary();
            entry.replaceKey("/Title", QPDFObjectHandle::newUnicodeString("Section " + std::to_string(i + 1)));
            entry.replaceKey("/Parent", outlines);
            QPDFObjectHandle dest = QPDFObjectHandle::newArray();
            dest.appendItem(page);
            dest.appendItem(QPDFObjectHandle::newName("/Fit"));
            entry.replaceKey("/Dest", dest);
            // Made indirect before it is linked, so /First, /Prev, /Next and /Last each refer to
            // one object.
            entry = pdf.makeIndirectObject(entry);
            // The first entry becomes the outline's /First; every later one is chained both ways
            // to the one before.
            if (previous.isInitialized()) {
                previous.replaceKey("/Next", entry);
                entry.replaceKey("/Prev", previous);
            } else {
                outlines.replaceKey("/First", entry);
            }
            previous = entry;
        }
        outlines.replaceKey("/Last", previous);
        // All entries sit on one level, so the count equals the number of pages.
        outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(count));
        pdf.getRoot().replaceKey("/Outlines", outlines);

        const QByteArray outName = QFile::encodeName(out); // the writer keeps the pointer
        QPDFWriter writer(pdf, outName.constData());
        writer.setObjectStreamMode(qpdf_o_generate);
        // With a password the output uses R6 encryption with that user password and every
        // permission granted.
        if (password)
            writer.setR6EncryptionParameters(password, "owner-secret", true, true, true, true, true, true,
                                             qpdf_r3p_full, true);
        writer.write();
        return true;
    } catch (const std::exception&) {
        // Any qpdf failure, reading or writing, comes back as false.
        return false;
    }
}

QString named(const QString& dir, const QString& name)
{
    return QDir(dir).filePath(name);
}

} // namespace

Files files(const QString& dir)
{
    Files files;
    for (int i = 1; i <= kSmallFiles; ++i)
        files.small << named(dir, QStringLiteral("add/small-%1.pdf").arg(i, 3, 10, QLatin1Char('0')));
    files.large << named(dir, QStringLiteral("add/manual-%1.pdf").arg(kManualPages))
                << named(dir, QStringLiteral("add/manual-%1-locked.pdf").arg(kManualPages))
                << named(dir, QStringLiteral("add/report-%1.pdf").arg(kReportPages))
                << named(dir, QStringLiteral("add/photos-%1.pdf").arg(kPhotoPages));
    // large is filled in this order, so index 1 is the locked manual.
    files.lockedLarge = files.large.at(1);
    for (int i = 1; i <= kShortFiles; ++i)
        files.batch << named(dir, QStringLiteral("batch/%1-short-%2p.pdf").arg(i, 2, 10, QLatin1Char('0')).arg(kShortPages));
    files.batch << named(dir, QStringLiteral("batch/%1-long-%2p.pdf").arg(kShortFiles + 1, 2, 10, QLatin1Char('0')).arg(kLongPages));
    return files;
}

bool make(const QString& dir)
{
    const Files f = files(dir);
    // mkpath also succeeds when the directory exists, so make can run over an existing corpus.
    if (!QDir().mkpath(named(dir, QStringLiteral("add"))) || !QDir().mkpath(named(dir, QStringLiteral("batch"))))
        return false;
    // Atomic because the jobs clear it from pool threads.
    std::atomic<bool> ok{true};
    QThreadPool pool;
    const auto job = [&pool, &ok](std::function<bool()> work) {
        // work is copied into the task; ok is captured by reference and stays valid because make
        // waits for the pool before returning.
        pool.start([&ok, work] {
            if (!work())
                ok = false;
        });
    };

    const QString manualDrawn = named(dir, QStringLiteral("add/manual.drawn"));
    const QString reportDrawn = named(dir, QStringLiteral("add/report.drawn"));
    job([=] {
        Look look;
        look.pages = kManualPages;
        look.paragraphs = 3;
        look.figure = QSize(240, 160);
        // The manual is drawn once and reshaped twice from that copy, plain and locked, in one
        // job, so neither reshape reads a file still being drawn.
        return draw(manualDrawn, look, 7) && reshape(manualDrawn, f.large.at(0), nullptr)
               && reshape(manualDrawn, f.large.at(1), kPassword);
    });
    job([=] {
        Look look;
        look.pages = kReportPages;
        // The report keeps the default look: four paragraphs per page and no figure.
        return draw(reportDrawn, look, 8) && reshape(reportDrawn, f.large.at(2), nullptr);
    });
    job([=] {
        Look look;
        look.pages = kPhotoPages;
        look.paragraphs = 0;
        look.figure = QSize(1200, 1500);
        look.photo = true;
        // The photo book is drawn straight to its final name, without reshaping.
        return draw(f.large.at(3), look, 9);
    });
    for (int i = 0; i < f.small.size(); ++i) {
        job([=] {
            Look look;
            // Pages cycle 1, 2, 3, 4 with the index.
            look.pages = 1 + i % 4;
            return draw(f.small.at(i), look, quint32(100 + i));
        });
    }
    for (int i = 0; i < f.batch.size(); ++i) {
        job([=] {
            Look look;
            // Only the last batch file gets kLongPages, matching the name files() gave it.
            look.pages = i + 1 < f.batch.size() ? kShortPages : kLongPages;
            look.paragraphs = 5;
            return draw(f.batch.at(i), look, quint32(1000 + i));
        });
    }
    // The drawn intermediates can only be removed once the jobs reading them are done.
    pool.waitForDone();
    QFile::remove(manualDrawn);
    QFile::remove(reportDrawn);
    // False when any job failed.
    return ok;
}

} // namespace ItemsCorpus
