#pragma once

#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFXRefEntry.hh>

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <set>

class Buffer;
class InputSource;
class QPDF;

// Reads single objects of a document qpdf has opened. qpdf resolves an object that lives in an
// object stream by parsing every object of that stream and keeping them all: reaching each page
// of a large manual that way parses nearly the whole file (seconds, hundreds of megabytes). This
// parses only the object asked for, with qpdf's own parser, out of the stream's data, which qpdf
// decodes; it keeps the data of the last few streams, within a budget. Each stream is decoded
// once at most: one asked for again once it was let go is qpdf's to read, which resolves it whole
// once and keeps its objects, so that no file makes this decode more than qpdf's own reading
// does. Objects outside object streams, and any object this cannot read, are left to qpdf.
class ObjectStreamReader
{
public:
    // The most the kept streams take: their decoded data and their indexes.
    static constexpr size_t kBudget = size_t(32) << 20;

    explicit ObjectStreamReader(QPDF& pdf);

    // object itself when it is direct, else the object it refers to, whose own references are
    // not followed. Throws what qpdf throws.
    QPDFObjectHandle resolve(QPDFObjectHandle object);

    // How many times an object stream's data has been decoded.
    int decodes() const { return m_decodes; }

private:
    struct Stream
    {
        int number = 0;
        std::shared_ptr<Buffer> data;
        std::shared_ptr<InputSource> input; // reads data
        std::map<int, qpdf_offset_t> offsets; // object number: where it starts in data
        size_t bytes = 0;                     // what data and offsets take
    };

    // Object stream number, decoded the first time it is asked for and kept while it is among the
    // last used and within the budget; null when its objects are qpdf's to read.
    std::shared_ptr<const Stream> stream(int number);
    // Throws when the stream cannot be read this way.
    std::shared_ptr<const Stream> decode(int number);

    QPDF& m_pdf;
    std::map<QPDFObjGen, QPDFXRefEntry> m_xref;
    std::list<std::shared_ptr<const Stream>> m_kept; // the last used first
    size_t m_keptBytes = 0;
    std::set<int> m_asked; // every stream asked for
    int m_decodes = 0;
};
