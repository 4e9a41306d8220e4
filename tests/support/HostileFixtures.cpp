#include "HostileFixtures.h"

#include "PdfFixtures.h"

#include <QByteArray>
#include <QList>

#include <qpdf/Pl_Flate.hh>
#include <qpdf/Pl_String.hh>

#include <exception>
#include <string>

namespace HostileFixtures {

namespace {

// A stream object with the entries of dictionary (none when empty) and its length.
QByteArray stream(const QByteArray& dictionary, const QByteArray& data)
{
    QByteArray entries = "/Length " + QByteArray::number(data.size());
    if (!dictionary.isEmpty())
        entries += ' ' + dictionary;
    return "<< " + entries + " >>\nstream\n" + data + "\nendstream";
}

// data as a FlateDecode stream; empty when zlib fails.
QByteArray flateStream(const QByteArray& data)
{
    std::string compressed;
    try {
        Pl_String sink("compressed", nullptr, compressed);
        Pl_Flate deflate("deflate", &sink, Pl_Flate::a_deflate);
        deflate.write(reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()));
        deflate.finish();
    } catch (const std::exception&) {
        return QByteArray();
    }
    return stream("/Filter /FlateDecode", QByteArray::fromStdString(compressed));
}

// Objects 1 to 4: the catalogue, the page tree, its one page with pageEntries (resources,
// annotations) besides its size, and the page's contents. Further objects start at 5.
bool writeOnePage(const QString& path, const QByteArray& pageEntries, const QByteArray& contents,
                  const QList<QByteArray>& more = {})
{
    if (contents.isEmpty())
        return false;
    return PdfFixtures::writeObjects(path, QList<QByteArray>{"<< /Type /Catalog /Pages 2 0 R >>",
                                            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R "
                                                + pageEntries + " >>",
                                            contents}
                              + more);
}

QByteArray nestedArrays(int depth)
{
    return QByteArray(depth, '[') + QByteArray(depth, ']');
}

} // namespace

bool makeNestedArrayContent(const QString& path, int depth)
{
    return writeOnePage(path, QByteArray(), flateStream(nestedArrays(depth)));
}

bool makeNestedArrayObject(const QString& path, int depth)
{
    return writeOnePage(path, "/Annots 5 0 R", stream(QByteArray(), "0 0 m 100 100 l S"), {nestedArrays(depth)});
}

bool makeFormChain(const QString& path, int count)
{
    // Form n (object 4 + n) draws form n + 1; the last one draws a line.
    QList<QByteArray> forms;
    const QByteArray form = "/Type /XObject /Subtype /Form /BBox [0 0 100 100]";
    for (int n = 1; n < count; ++n)
        forms << stream(form + " /Resources << /XObject << /X " + QByteArray::number(5 + n) + " 0 R >> >>", "/X Do");
    forms << stream(form, "0 0 m 100 100 l S");
    return writeOnePage(path, "/Resources << /XObject << /X 5 0 R >> >>", stream(QByteArray(), "/X Do"), forms);
}

bool makeZeroColumnFaxImage(const QString& path)
{
    const QByteArray image = stream("/Type /XObject /Subtype /Image /Width 8 /Height 8 /BitsPerComponent 1 "
                                    "/ColorSpace /DeviceGray /Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns 0 >>",
                                    QByteArray(8, '\0'));
    return writeOnePage(path, "/Resources << /XObject << /Im 5 0 R >> >>",
                        stream(QByteArray(), "q 100 0 0 100 0 0 cm /Im Do Q"), {image});
}

bool makeUnbalancedSaves(const QString& path, int count)
{
    return writeOnePage(path, QByteArray(), flateStream(QByteArray("q\n").repeated(count)));
}

bool makeBrokenToUnicode(const QString& path)
{
    // The range's second code and first destination lack their ">": "<43>" and "<0041>".
    const QByteArray cmap = "/CIDInit /ProcSet findresource begin\n"
                            "12 dict begin\n"
                            "begincmap\n"
                            "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                            "/CMapName /Adobe-Identity-UCS def\n"
                            "/CMapType 2 def\n"
                            "1 begincodespacerange\n"
                            "<00> <FF>\n"
                            "endcodespacerange\n"
                            "1 beginbfrange\n"
                            "<41> <43 [<0041 <0042> <0043>]\n"
                            "endbfrange\n"
                            "endcmap\n"
                            "CMapName currentdict /CMap defineresource pop\n"
                            "end\n"
                            "end\n";
    const QByteArray font = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode 6 0 R >>";
    return writeOnePage(path, "/Resources << /Font << /F1 5 0 R >> >>",
                        stream(QByteArray(), "BT /F1 12 Tf 20 100 Td (ABC) Tj ET"), {font, stream(QByteArray(), cmap)});
}

} // namespace HostileFixtures
