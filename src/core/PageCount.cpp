#include "PageCount.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <climits>
#include <exception>

namespace PageCount {

namespace {

// Below this many objects a walk takes a few milliseconds at most.
constexpr long long kWalkUpToObjects = 2000;
// Up to this many kids of the root are looked at one by one: a few branches, or a short flat list.
constexpr int kCheckUpToKids = 64;

// The pages the root's kids declare, one for a page and its count for a branch; -1 when a kid is
// neither.
long long pagesOfKids(QPDFObjectHandle kids)
{
    long long pages = 0;
    for (QPDFObjectHandle& kid : kids.getArrayAsVector()) {
        if (!kid.isDictionary())
            return -1;
        if (!kid.getKey("/Kids").isArray()) {
            ++pages;
            continue;
        }
        QPDFObjectHandle count = kid.getKey("/Count");
        if (!count.isInteger() || count.getIntValue() < 0)
            return -1;
        pages += count.getIntValue();
    }
    return pages;
}

// The number of objects the file says it has (its trailer's /Size), -1 when it does not say.
// qpdf can count them itself, but only by visiting every object.
long long objectsDeclared(QPDF& pdf)
{
    QPDFObjectHandle size = pdf.getTrailer().getKey("/Size");
    return size.isInteger() && size.getIntValue() > 0 ? size.getIntValue() : -1;
}

// The count the page tree's root declares, when it can stand for the number of pages of a file
// that says it holds objects objects (see of()); -1 when there is none, or it cannot be so.
int declared(QPDF& pdf, long long objects)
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
        // Every page is an object of its own.
        if (pages <= 0 || pages > INT_MAX || (objects > 0 && pages > objects))
            return -1;
        // A root count that was not kept up to date disagrees with its kids. A long list of kids
        // is a flat tree (each kid a page) when it matches the count; looking at each kid would
        // cost what a walk costs.
        QPDFObjectHandle kids = root.getKey("/Kids");
        const int kidCount = kids.getArrayNItems();
        if (kidCount > kCheckUpToKids)
            return kidCount == pages ? int(pages) : -1;
        return pagesOfKids(kids) == pages ? int(pages) : -1;
    } catch (const std::exception&) {
        return -1;
    }
}

} // namespace

int walked(QPDF& pdf)
{
    return int(QPDFPageDocumentHelper(pdf).getAllPages().size());
}

Count of(QPDF& pdf)
{
    const long long objects = objectsDeclared(pdf);
    const int pages = objects > 0 && objects <= kWalkUpToObjects ? -1 : declared(pdf, objects);
    return pages > 0 ? Count{pages, false} : Count{walked(pdf), true};
}

} // namespace PageCount
