#include "ObjectStreamReader.h"

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFTokenizer.hh>
#include <qpdf/QUtil.hh>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

// A walk of the page tree meets the nodes of one stream in runs and seldom goes back to a stream
// it left several streams before.
constexpr size_t kKeptStreams = 4;
// An entry of a stream's index: its number and offset, and the links and colour of the map's node.
constexpr size_t kIndexEntryBytes = 48;

} // namespace

ObjectStreamReader::ObjectStreamReader(QPDF& pdf)
    : m_pdf(pdf)
    , m_xref(pdf.getXRefTable())
{
}

QPDFObjectHandle ObjectStreamReader::resolve(QPDFObjectHandle object)
{
    if (!object.isIndirect())
        return object;
    const QPDFObjGen id = object.getObjGen();
    const auto entry = m_xref.find(id);
    if (entry != m_xref.end() && entry->second.getType() == 2) {
        if (const std::shared_ptr<const Stream> in = stream(entry->second.getObjStreamNumber())) {
            const auto found = in->offsets.find(id.getObj());
            if (found != in->offsets.end()) {
                try {
                    in->input->seek(found->second, SEEK_SET);
                    QPDFTokenizer tokenizer;
                    bool empty = false;
                    // Objects in an object stream are not encrypted one by one: the stream was.
                    return QPDFObjectHandle::parse(in->input, "object stream", tokenizer, empty, nullptr, &m_pdf);
                } catch (const std::exception&) {
                    // A damaged object: qpdf reads it below, repairing or failing as it always does.
                }
            }
        }
    }
    return m_pdf.getObject(id);
}

std::shared_ptr<const ObjectStreamReader::Stream> ObjectStreamReader::stream(int number)
{
    const auto kept = std::find_if(m_kept.begin(), m_kept.end(), [number](const auto& s) { return s->number == number; });
    if (kept != m_kept.end()) {
        m_kept.splice(m_kept.begin(), m_kept, kept);
        return m_kept.front();
    }
    // Decoded before and let go, or not readable this way: qpdf reads it.
    if (!m_asked.insert(number).second)
        return nullptr;
    std::shared_ptr<const Stream> read;
    try {
        read = decode(number);
    } catch (const std::exception&) {
        return nullptr; // damaged: qpdf reads its objects, repairing or failing as it always does
    }
    m_kept.push_front(read);
    m_keptBytes += read->bytes;
    while (m_kept.size() > kKeptStreams || m_keptBytes > kBudget) { // perhaps read itself
        m_keptBytes -= m_kept.back()->bytes;
        m_kept.pop_back();
    }
    return read;
}

std::shared_ptr<const ObjectStreamReader::Stream> ObjectStreamReader::decode(int number)
{
    QPDFObjectHandle objectStream = m_pdf.getObject(number, 0);
    if (!objectStream.isStream())
        throw std::runtime_error("not an object stream");
    QPDFObjectHandle objects = objectStream.getDict().getKey("/N");
    QPDFObjectHandle first = objectStream.getDict().getKey("/First");
    if (!objects.isInteger() || objects.getIntValue() < 0 || !first.isInteger() || first.getIntValue() < 0)
        throw std::runtime_error("object stream without /N or /First");
    auto read = std::make_shared<Stream>();
    read->number = number;
    read->data = objectStream.getStreamData(qpdf_dl_generalized);
    ++m_decodes;
    read->input = std::make_shared<BufferInputSource>("object stream", read->data.get());
    // The data begins with /N pairs of an object number and its offset from /First. An object
    // listed twice is where qpdf takes it: at the last of its offsets. One that would begin outside
    // the data leaves the whole stream to qpdf, which refuses all of it for an offset past an int.
    QPDFTokenizer tokenizer;
    for (long long i = 0; i < objects.getIntValue(); ++i) {
        const QPDFTokenizer::Token object = tokenizer.readToken(read->input, "object stream");
        const QPDFTokenizer::Token offset = tokenizer.readToken(read->input, "object stream");
        if (object.getType() != QPDFTokenizer::tt_integer || offset.getType() != QPDFTokenizer::tt_integer)
            throw std::runtime_error("object stream with a damaged index");
        qpdf_offset_t start = 0;
        if (__builtin_add_overflow(first.getIntValue(), QUtil::string_to_ll(offset.getValue().c_str()), &start)
            || start < 0 || start >= qpdf_offset_t(read->data->getSize()))
            throw std::runtime_error("object stream whose index points outside its data");
        read->offsets[QUtil::string_to_int(object.getValue().c_str())] = start;
    }
    read->bytes = read->data->getSize() + read->offsets.size() * kIndexEntryBytes;
    return read;
}
