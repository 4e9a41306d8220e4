#pragma once

#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFXRefEntry.hh>

#include <list>
#include <map>
#include <memory>

class Buffer;
class InputSource;
class QPDF;

// Reads single objects of a document qpdf has opened. qpdf resolves an object that lives in an
// object stream by parsing every object of that stream and keeping them all: reaching each page
// of a large manual that way parses nearly the whole file (seconds, hundreds of megabytes). This
// parses only the object asked for, with qpdf's own parser, out of the stream's data, which qpdf
// decodes; it keeps the data of the last few streams. Objects outside object streams, and any
// object this cannot read, are left to qpdf.
class ObjectStreamReader
{
public:
    explicit ObjectStreamReader(QPDF& pdf);

    // object itself when it is direct, else the object it refers to, whose own references are
    // not followed. Throws what qpdf throws.
    QPDFObjectHandle resolve(QPDFObjectHandle object);

private:
    struct Stream
    {
        int number = 0;
        std::shared_ptr<Buffer> data;
        std::shared_ptr<InputSource> input; // reads data
        std::map<int, qpdf_offset_t> offsets; // object number: where it starts in data
    };

    // Object stream number, decoded once while it stays among the last few.
    const Stream& stream(int number);

    QPDF& m_pdf;
    std::map<QPDFObjGen, QPDFXRefEntry> m_xref;
    std::list<Stream> m_streams; // the last used first
};
