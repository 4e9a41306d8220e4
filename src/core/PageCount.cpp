#include "PageCount.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <climits>
#include <exception>

namespace PageCount {

namespace {

// Below this many objects a walk takes a few milliseconds at most.
constexpr size_t kWalkUpToObjects = 2000;

} // namespace

int declared(QPDF& pdf)
{
    try {
        QPDFObjectHandle root = pdf.getRoot().getKey("/Pages");
        // A single page in place of a tree, or no tree at all: only a walk can tell.
        if (!root.isDictionary() || !root.getKey("/Kids").isArray())
            return -1;
        QPDFObjectHandle count = root.getKey("/Count");
        if (!count.isInteger())
            return -1;
        const long long pages = count.getIntValue();
        // Every page is an object of its own; and every kid of the root holds at least one page,
        // unless it is an empty branch, which no writer makes on purpose.
        if (pages <= 0 || pages > INT_MAX || pages > (long long)pdf.getObjectCount()
            || pages < root.getKey("/Kids").getArrayNItems())
            return -1;
        return int(pages);
    } catch (const std::exception&) {
        return -1;
    }
}

int walked(QPDF& pdf)
{
    return int(QPDFPageDocumentHelper(pdf).getAllPages().size());
}

Count of(QPDF& pdf)
{
    const int pages = pdf.getObjectCount() <= kWalkUpToObjects ? -1 : declared(pdf);
    return pages > 0 ? Count{pages, false} : Count{walked(pdf), true};
}

} // namespace PageCount
