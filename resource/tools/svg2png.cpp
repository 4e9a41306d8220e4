// Build tool: renders one of the image sources in resource/images to the bitmap that the
// program carries among its resources.
//
//     svg2png <source.svg> <output.png|output.ico> <width> <height> [#from=#to ...]
//
// Each #from=#to pair replaces a colour of the source before rendering, so that the pressed and
// disabled forms of an image share the drawing of its normal form. The output format follows the
// output's suffix. Exits with 1 and a message on any failure, so that the build stops.

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

static int fail(const QString& message)
{
    std::fprintf(stderr, "svg2png: %s\n", qPrintable(message));
    return 1;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // image-format plug-ins (ICO) need the application's library paths
    const QStringList args = app.arguments();
    if (args.size() < 5)
        return fail(QStringLiteral("usage: svg2png <source.svg> <output> <width> <height> [#from=#to ...]"));

    const QString sourcePath = args.at(1);
    const QString outputPath = args.at(2);
    bool widthOk = false;
    bool heightOk = false;
    const int width = args.at(3).toInt(&widthOk);
    const int height = args.at(4).toInt(&heightOk);
    if (!widthOk || !heightOk || width < 1 || height < 1 || width > 1024 || height > 1024)
        return fail(QStringLiteral("bad size %1 x %2").arg(args.at(3), args.at(4)));

    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1").arg(sourcePath));
    QByteArray svg = source.readAll();

    for (int i = 5; i < args.size(); ++i) {
        const QStringList pair = args.at(i).split(QLatin1Char('='));
        if (pair.size() != 2 || !pair.at(0).startsWith(QLatin1Char('#')) || !pair.at(1).startsWith(QLatin1Char('#')))
            return fail(QStringLiteral("bad colour replacement %1").arg(args.at(i)));
        const QByteArray from = pair.at(0).toLatin1();
        if (!svg.contains(from))
            return fail(QStringLiteral("%1 does not use the colour %2").arg(sourcePath, pair.at(0)));
        svg.replace(from, pair.at(1).toLatin1());
    }

    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return fail(QStringLiteral("%1 is not a valid SVG image").arg(sourcePath));

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        renderer.render(&painter, QRectF(0, 0, width, height));
    }

    const QByteArray format = QFileInfo(outputPath).suffix().toLower().toLatin1();
    QImageWriter writer(outputPath, format);
    if (!writer.write(image.convertToFormat(QImage::Format_ARGB32)))
        return fail(QStringLiteral("cannot write %1: %2").arg(outputPath, writer.errorString()));
    return 0;
}
