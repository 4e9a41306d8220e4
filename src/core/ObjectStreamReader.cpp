#include "ObjectStreamReader.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

// A walk of the page tree meets the nodes of one stream in runs and seldom goes back to a stream
// it left several streams before; a stream's data is a few hundred kilobytes at most.
constexpr size_t kKeptStreams = 4;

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
        try {
            const Stream& in = stream(entry->second.getObjStreamNumber());
            const auto found = in.objects.find(id.getObj());
            if (found != in.objects.end())
                return QPDFObjectHandle::parse(&m_pdf, in.data.substr(found->second.first, found->second.second));
        } catch (const std::exception&) {
            // A damaged stream: qpdf reads the object below, repairing or failing as it always does.
        }
    }
    return m_pdf.getObject(id);
}

const ObjectStreamReader::Stream& ObjectStreamReader::stream(int number)
{
    const auto kept = std::find_if(m_streams.begin(), m_streams.end(), [number](const Stream& s) { return s.number == number; });
    if (kept != m_streams.end()) {
        m_streams.splice(m_streams.begin(), m_streams, kept);
        return m_streams.front();
    }

    QPDFObjectHandle objectStream = m_pdf.getObject(number, 0);
    if (!objectStream.isStream())
        throw std::runtime_error("not an object stream");
    QPDFObjectHandle first = objectStream.getDict().getKey("/First");
    Stream read;
    read.number = number;
    const std::shared_ptr<Buffer> data = objectStream.getStreamData(qpdf_dl_generalized);
    read.data.assign(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
    if (!first.isInteger() || first.getIntValue() < 0 || size_t(first.getIntValue()) > read.data.size())
        throw std::runtime_error("object stream without a valid /First");

    // The data begins with pairs of an object number and its offset from /First; each object
    // runs to the next offset.
    const size_t start = size_t(first.getIntValue());
    QPDFObjectHandle pairs = QPDFObjectHandle::parse("[" + read.data.substr(0, start) + "]");
    std::vector<std::pair<int, size_t>> offsets;
    for (int i = 0; i + 1 < pairs.getArrayNItems(); i += 2) {
        QPDFObjectHandle objectNumber = pairs.getArrayItem(i);
        QPDFObjectHandle offset = pairs.getArrayItem(i + 1);
        if (!objectNumber.isInteger() || !offset.isInteger() || offset.getIntValue() < 0
            || size_t(offset.getIntValue()) > read.data.size() - start)
            throw std::runtime_error("object stream with a damaged index");
        offsets.emplace_back(objectNumber.getIntValueAsInt(), start + size_t(offset.getIntValue()));
    }
    std::vector<size_t> ends;
    for (const auto& offset : offsets)
        ends.push_back(offset.second);
    std::sort(ends.begin(), ends.end());
    for (const auto& offset : offsets) {
        const auto next = std::upper_bound(ends.begin(), ends.end(), offset.second);
        const size_t end = next == ends.end() ? read.data.size() : *next;
        read.objects.emplace(offset.first, std::make_pair(offset.second, end - offset.second));
    }

    m_streams.push_front(std::move(read));
    if (m_streams.size() > kKeptStreams)
        m_streams.pop_back();
    return m_streams.front();
}
