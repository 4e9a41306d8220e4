#include "PdfFixtures.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QSet>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <string>
#include <vector>

namespace PdfFixtures {

namespace {

QImage noisyPhoto(int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int noise = int(random.bounded(48u));
            line[x] = qRgb((x * 255 / width + noise) & 0xff, (y * 255 / height + noise) & 0xff,
                           ((x + y) * 127 / (width + height) + noise) & 0xff);
        }
    }
    return image;
}

bool writePages(const QString& path, int pages, bool images)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(300);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(11);
    painter.setFont(font);
    const QRect page = painter.viewport();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            writer.newPage();
        painter.drawText(QRect(page.left(), page.top(), page.width(), 120), Qt::AlignLeft,
                         QStringLiteral("Page %1").arg(i + 1));
        if (images) {
            painter.drawImage(QRect(page.left(), page.top() + 150, page.width(), page.height() - 200),
                              noisyPhoto(1600, 2000, quint32(i + 1)));
        } else {
            QString text;
            for (int p = 0; p < 40; ++p)
                text += QStringLiteral("Paragraph %1 of page %2: the quick brown fox jumps over the lazy dog. ")
                            .arg(p + 1).arg(i + 1);
            painter.drawText(page.adjusted(0, 150, 0, 0), Qt::TextWordWrap, text);
        }
    }
    return painter.end();
}

} // namespace

bool makeTextPdf(const QString& path, int pages)
{
    return writePages(path, pages, false);
}

bool makeImagePdf(const QString& path, int pages)
{
    return writePages(path, pages, true);
}

bool encryptCopy(const QString& in, const QString& out, const QString& userPassword, Encryption encryption)
{
    return encryptCopyRaw(in, out, userPassword.toUtf8(), encryption);
}

bool encryptCopyRaw(const QString& in, const QString& out, const QByteArray& user, Encryption encryption)
{
    try {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(in).constData());
        // The writer keeps the name's pointer, not a copy, until it is destroyed.
        const QByteArray outName = QFile::encodeName(out);
        QPDFWriter writer(pdf, outName.constData());
        const char* owner = "owner-secret";
        switch (encryption) {
        case Encryption::R2Rc4:
            writer.setR2EncryptionParametersInsecure(user.constData(), owner, true, true, true, true);
            break;
        case Encryption::R3Rc4:
            writer.setR3EncryptionParametersInsecure(user.constData(), owner, true, true, true, true, true, true,
                                                     qpdf_r3p_full);
            break;
        case Encryption::R4Aes128:
            writer.setR4EncryptionParametersInsecure(user.constData(), owner, true, true, true, true, true,
                                                     true, qpdf_r3p_full, true, true);
            break;
        case Encryption::R5Aes256:
            writer.setR5EncryptionParameters(user.constData(), owner, true, true, true, true, true, true,
                                             qpdf_r3p_full, true);
            break;
        case Encryption::R6Aes256:
            writer.setR6EncryptionParameters(user.constData(), owner, true, true, true, true, true, true,
                                             qpdf_r3p_full, true);
            break;
        }
        writer.write();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool damagedCopy(const QString& in, const QString& out, int keepBytes)
{
    QFile source(in);
    QFile target(out);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly))
        return false;
    return target.write(source.read(keepBytes)) > 0;
}

int pageCount(const QString& path, const QString& password)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        const QByteArray pass = password.toUtf8();
        pdf.processFile(QFile::encodeName(path).constData(), pass.constData());
        return int(QPDFPageDocumentHelper(pdf).getAllPages().size());
    } catch (const std::exception&) {
        return -1;
    }
}

namespace {

// Writes pdf to path; the encoded name lives as long as the writer.
void writeTo(QPDF& pdf, const QString& path, qpdf_stream_decode_level_e decodeLevel = qpdf_dl_generalized)
{
    const QByteArray name = QFile::encodeName(path);
    QPDFWriter writer(pdf, name.constData());
    writer.setDecodeLevel(decodeLevel);
    writer.write();
}

} // namespace

bool makeZeroPagePdf(const QString& path)
{
    try {
        QPDF pdf;
        pdf.emptyPDF();
        writeTo(pdf, path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool damagedPageCopy(const QString& in, const QString& out, int page)
{
    try {
        const QByteArray inName = QFile::encodeName(in);
        QPDF pdf;
        pdf.processFile(inName.constData());
        const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
        if (page < 1 || page > int(pages.size()))
            return false;
        QPDFObjectHandle contents = QPDFObjectHandle::newStream(&pdf);
        contents.replaceStreamData("this is no deflate data", QPDFObjectHandle::newName("/FlateDecode"),
                                   QPDFObjectHandle::newNull());
        QPDFObjectHandle pageObject = pages.at(size_t(page - 1)).getObjectHandle();
        pageObject.replaceKey("/Contents", contents);
        // Streams are written as they are, so that the broken one stays broken.
        writeTo(pdf, out, qpdf_dl_none);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool makeUnembeddedFontPdf(const QString& path, int pages)
{
    try {
        QPDF pdf;
        pdf.emptyPDF();
        QPDFObjectHandle font = pdf.makeIndirectObject(
            QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"));
        QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
        fonts.replaceKey("/F1", font);
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/Font", fonts);
        QPDFPageDocumentHelper document(pdf);
        for (int i = 0; i < pages; ++i) {
            std::string content = "BT /F1 11 Tf 50 800 Td 14 TL\n";
            for (int line = 0; line < 50; ++line)
                content += "(Line " + std::to_string(line + 1) + " of page " + std::to_string(i + 1)
                           + ": the quick brown fox jumps over the lazy dog.) '\n";
            content += "ET\n";
            QPDFObjectHandle page = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 595 842] >>"));
            page.replaceKey("/Resources", resources);
            page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
            document.addPage(QPDFPageObjectHelper(page), false);
        }
        const QByteArray name = QFile::encodeName(path);
        QPDFWriter writer(pdf, name.constData());
        writer.setCompressStreams(true);
        writer.setObjectStreamMode(qpdf_o_generate);
        writer.write();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool declaredCountCopy(const QString& in, const QString& out, const PageTree& tree)
{
    try {
        const QByteArray inName = QFile::encodeName(in);
        QPDF pdf;
        pdf.processFile(inName.constData());
        std::vector<QPDFObjectHandle> pages;
        for (const QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages())
            pages.push_back(page.getObjectHandle());
        QPDFObjectHandle root = pdf.getRoot().getKey("/Pages");
        // Inherited attributes go onto the pages, so that the new tree does not depend on them.
        for (QPDFObjectHandle& page : pages) {
            for (const char* key : {"/MediaBox", "/Resources", "/Rotate"}) {
                if (!page.hasKey(key) && root.hasKey(key))
                    page.replaceKey(key, root.getKey(key));
            }
        }

        QPDFObjectHandle kids = QPDFObjectHandle::newArray();
        if (tree.nested && pages.size() > 1) {
            // A chain of branches from the root down, the last one holding the pages.
            const QPDFObjectHandle type = QPDFObjectHandle::parse(tree.branchType.isEmpty() ? "/Pages" : tree.branchType.toStdString());
            const QPDFObjectHandle count = QPDFObjectHandle::parse(tree.branchCount.isEmpty() ? std::to_string(pages.size() - 1)
                                                                                               : tree.branchCount.toStdString());
            QPDFObjectHandle top;
            QPDFObjectHandle parent = root;
            for (int level = 0; level < tree.depth; ++level) {
                QPDFObjectHandle branch = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
                branch.replaceKey("/Type", type);
                branch.replaceKey("/Count", count);
                branch.replaceKey("/Parent", parent);
                if (level == 0)
                    top = branch;
                else
                    parent.replaceKey("/Kids", QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{branch}));
                parent = branch;
            }
            QPDFObjectHandle branchKids = QPDFObjectHandle::newArray();
            for (size_t i = 0; i + 1 < pages.size(); ++i) {
                pages[i].replaceKey("/Parent", parent);
                branchKids.appendItem(pages[i]);
            }
            if (tree.loop)
                branchKids.appendItem(root);
            parent.replaceKey("/Kids", branchKids);
            pages.back().replaceKey("/Parent", root);
            kids.appendItem(top);
            if (tree.sharedBranch)
                kids.appendItem(top);
            kids.appendItem(pages.back());
        } else if (!tree.pagesRemoved) {
            for (QPDFObjectHandle& page : pages) {
                page.replaceKey("/Parent", root);
                kids.appendItem(page);
            }
        }
        if (tree.lastPageTwice && !pages.empty())
            kids.appendItem(pages.back());
        if (!tree.strayKid.isEmpty())
            kids.appendItem(QPDFObjectHandle::parse(tree.strayKid.toStdString()));
        root.replaceKey("/Kids", kids);
        if (tree.rootCount.isEmpty()) {
            root.removeKey("/Count");
        } else {
            QPDFObjectHandle count = QPDFObjectHandle::parse(tree.rootCount.toStdString());
            root.replaceKey("/Count", tree.indirectCount ? pdf.makeIndirectObject(count) : count);
        }
        if (tree.singlePageRoot && !pages.empty()) {
            pages.front().removeKey("/Parent");
            pdf.getRoot().replaceKey("/Pages", pages.front());
        }
        QPDFObjectHandle padding = QPDFObjectHandle::newArray();
        for (int i = 0; i < tree.padding; ++i)
            padding.appendItem(pdf.makeIndirectObject(QPDFObjectHandle::newInteger(i)));
        pdf.getRoot().replaceKey("/Padding", padding);

        const QByteArray outName = QFile::encodeName(out);
        QPDFWriter writer(pdf, outName.constData());
        writer.setObjectStreamMode(qpdf_o_generate);
        writer.write();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

// The texts of a PDF written object by object.
const char kHeader[] = "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n";

QByteArray ref(qint64 number)
{
    return QByteArray::number(number) + " 0 R";
}

QByteArray indirect(qint64 number, const QByteArray& text)
{
    return QByteArray::number(number) + " 0 obj\n" + text + "\nendobj\n";
}

// A stream object of data, Flate-compressed, its dictionary holding keys besides the filter and length.
QByteArray streamObject(qint64 number, const QByteArray& keys, const QByteArray& data)
{
    const QByteArray compressed = qCompress(data).mid(4); // less Qt's length before the zlib stream
    return indirect(number, "<< " + keys + " /Filter /FlateDecode /Length " + QByteArray::number(compressed.size())
                                + " >>\nstream\n" + compressed + "\nendstream");
}

QByteArray blankPage(int parent)
{
    return "<< /Type /Page /Parent " + ref(parent) + " /MediaBox [0 0 595 842] >>";
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

bool writeObjects(const QString& path, const QList<QByteArray>& objects, const QByteArray& trailerKeys)
{
    QByteArray pdf = kHeader;
    QList<int> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += indirect(i + 1, objects.at(i));
    }
    const int xref = pdf.size();
    const QByteArray size = QByteArray::number(objects.size() + 1);
    pdf += "xref\n0 " + size + "\n0000000000 65535 f \n";
    for (const int offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + size + " /Root 1 0 R " + trailerKeys + " >>\nstartxref\n" + QByteArray::number(xref)
           + "\n%%EOF\n";
    return writeFile(path, pdf);
}

bool writeObjectStreams(const QString& path, const QList<QByteArray>& objects, const QVector<ObjectStream>& streams)
{
    // Each object's entry in the cross-reference stream: type, then two fields (/W [1 4 2]).
    struct Entry
    {
        int type = 0;
        qint64 second = 0;
        int third = 0;
    };
    const int xrefNumber = objects.size() + streams.size() + 1;
    QVector<Entry> entries(xrefNumber + 1);
    entries[0] = {0, 0, 65535};
    QSet<int> inStreams;
    for (const ObjectStream& stream : streams)
        for (const int number : stream.objects)
            inStreams.insert(number);

    QByteArray pdf = kHeader;
    for (int number = 1; number <= objects.size(); ++number) {
        if (inStreams.contains(number))
            continue;
        entries[number] = {1, pdf.size(), 0};
        pdf += indirect(number, objects.at(number - 1));
    }
    for (int s = 0; s < streams.size(); ++s) {
        const ObjectStream& stream = streams.at(s);
        const int number = objects.size() + 1 + s;
        QByteArray index;
        QByteArray body;
        for (int i = 0; i < stream.objects.size(); ++i) {
            const int member = stream.objects.at(i);
            entries[member] = {2, number, i};
            index += QByteArray::number(member) + ' ' + QByteArray::number(body.size()) + ' ';
            body += objects.at(member - 1) + '\n';
        }
        index = (stream.index.isEmpty() ? index : stream.index) + '\n';
        const QByteArray first = stream.first.isEmpty() ? QByteArray::number(index.size()) : stream.first;
        entries[number] = {1, pdf.size(), 0};
        pdf += streamObject(number, "/Type /ObjStm /N " + QByteArray::number(stream.objects.size()) + " /First " + first,
                            index + body);
    }
    entries[xrefNumber] = {1, pdf.size(), 0};
    QByteArray table;
    for (const Entry& entry : qAsConst(entries)) {
        table += char(entry.type);
        for (int shift = 24; shift >= 0; shift -= 8)
            table += char(entry.second >> shift);
        table += char(entry.third >> 8);
        table += char(entry.third);
    }
    const qint64 xref = pdf.size();
    pdf += streamObject(xrefNumber, "/Type /XRef /Size " + QByteArray::number(entries.size()) + " /W [1 4 2] /Root 1 0 R",
                        table);
    pdf += "startxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return writeFile(path, pdf);
}

bool makeSharedKidsPdf(const QString& path, int depth)
{
    // Objects: 1 the catalogue, 2 the root, 3 to depth + 3 the arrays from the top down, then the page.
    const int page = depth + 4;
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>",
                              "<< /Type /Pages /Kids 3 0 R /Count " + QByteArray::number(1LL << depth) + " >>"};
    for (int level = 1; level <= depth; ++level) {
        const QByteArray branch = "<< /Type /Pages /Kids " + ref(level + 3) + " /Count "
                                  + QByteArray::number(1LL << (depth - level)) + " >>";
        objects << '[' + branch + ' ' + branch + ']';
    }
    objects << '[' + ref(page) + ']' << blankPage(2);
    return writeObjects(path, objects);
}

bool makeScatteredPagesPdf(const QString& path, int pages, int streams, int fillerBytes)
{
    // Objects: 1 the catalogue, 2 the root, then the pages, then a filler for each stream.
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>", QByteArray()};
    QVector<ObjectStream> inStreams(streams);
    QByteArray kids;
    for (int page = 0; page < pages; ++page) {
        objects << blankPage(2);
        kids += ref(objects.size()) + ' ';
        inStreams[page % streams].objects << objects.size();
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>";
    for (ObjectStream& stream : inStreams) {
        objects << '(' + QByteArray(fillerBytes, 'x') + ')';
        stream.objects << objects.size();
    }
    return writeObjectStreams(path, objects, inStreams);
}

bool makeTwoPagePdf(const QString& path, const QByteArray& kids, const QByteArray& count, const QByteArray& rootKeys,
                    int padding)
{
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>",
                              "<< /Type /Pages /Kids [" + kids + "] /Count " + count + ' ' + rootKeys + " >>",
                              blankPage(2), blankPage(2), "<< /Title (Two pages) >>"};
    for (int i = 0; i < padding; ++i)
        objects << "null";
    return writeObjects(path, objects, "/Info 5 0 R");
}

bool makeDeepTreePdf(const QString& path, int depth, const QByteArray& rootCount, int pages)
{
    if (depth < 1 || pages < 2)
        return false;
    // Objects: 1 the catalogue, 2 the root, then the branches from the top down, then the pages.
    const int firstBranch = 3;
    const int firstPage = firstBranch + depth;
    const int lastPage = firstPage + pages - 1;
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>",
                              "<< /Type /Pages /Kids [" + ref(firstBranch) + ' ' + ref(lastPage) + "] /Count "
                                  + rootCount + " >>"};
    for (int number = firstBranch; number < firstPage; ++number) {
        QByteArray kids;
        if (number + 1 < firstPage)
            kids = ref(number + 1);
        else
            for (int page = firstPage; page < lastPage; ++page)
                kids += ref(page) + ' ';
        objects << "<< /Type /Pages /Parent " + ref(number == firstBranch ? 2 : number - 1) + " /Kids [" + kids
                       + "] /Count " + QByteArray::number(pages - 1) + " >>";
    }
    for (int page = firstPage; page <= lastPage; ++page)
        objects << blankPage(page == lastPage ? 2 : firstPage - 1);
    return writeObjects(path, objects);
}

bool encryptCopyRestricted(const QString& in, const QString& out, const QByteArray& user, const QByteArray& owner,
                           Encryption encryption)
{
    try {
        const QByteArray inName = QFile::encodeName(in);
        const QByteArray outName = QFile::encodeName(out);
        QPDF pdf;
        pdf.processFile(inName.constData());
        QPDFWriter writer(pdf, outName.constData());
        // accessibility yes; extract, assemble, annotate, fill forms, other changes no; low-resolution print
        switch (encryption) {
        case Encryption::R2Rc4:
            writer.setR2EncryptionParametersInsecure(user.constData(), owner.constData(), true, false, false, false);
            break;
        case Encryption::R3Rc4:
            writer.setR3EncryptionParametersInsecure(user.constData(), owner.constData(), true, false, false, false,
                                                     false, false, qpdf_r3p_low);
            break;
        case Encryption::R4Aes128:
            writer.setR4EncryptionParametersInsecure(user.constData(), owner.constData(), true, false, false, false,
                                                     false, false, qpdf_r3p_low, true, true);
            break;
        case Encryption::R5Aes256:
            writer.setR5EncryptionParameters(user.constData(), owner.constData(), true, false, false, false, false,
                                             false, qpdf_r3p_low, true);
            break;
        case Encryption::R6Aes256:
            writer.setR6EncryptionParameters(user.constData(), owner.constData(), true, false, false, false, false,
                                             false, qpdf_r3p_low, true);
            break;
        }
        writer.write();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

EncryptionFacts encryptionFacts(const QString& path, const QByteArray& password)
{
    EncryptionFacts facts;
    try {
        const QByteArray name = QFile::encodeName(path);
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(name.constData(), password.constData());
        facts.opens = true;
        QPDF::encryption_method_e stream = QPDF::e_none;
        QPDF::encryption_method_e string = QPDF::e_none;
        QPDF::encryption_method_e file = QPDF::e_none;
        facts.encrypted = pdf.isEncrypted(facts.revision, facts.permissions, facts.version, stream, string, file);
        facts.streamMethod = int(stream);
        facts.stringMethod = int(string);
        facts.fileMethod = int(file);
        facts.userPasswordMatched = pdf.userPasswordMatched();
        facts.ownerPasswordMatched = pdf.ownerPasswordMatched();
        QPDFObjectHandle encrypt = pdf.getTrailer().getKey("/Encrypt");
        facts.encryptMetadata = !encrypt.isDictionary() || !encrypt.getKey("/EncryptMetadata").isBool()
            || encrypt.getKey("/EncryptMetadata").getBoolValue();
        facts.pages = int(QPDFPageDocumentHelper(pdf).getAllPages().size());
    } catch (const std::exception&) {
    }
    return facts;
}

QString encryptionParameters(const EncryptionFacts& facts)
{
    if (!facts.encrypted)
        return QStringLiteral("not encrypted");
    return QStringLiteral("R%1 V%2 P%3, methods %4 %5 %6, metadata %7")
        .arg(facts.revision)
        .arg(facts.version)
        .arg(facts.permissions)
        .arg(facts.streamMethod)
        .arg(facts.stringMethod)
        .arg(facts.fileMethod)
        .arg(facts.encryptMetadata ? QStringLiteral("encrypted") : QStringLiteral("plain"));
}

} // namespace PdfFixtures
