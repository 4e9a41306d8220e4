#include "PageCount.h"

#include "ObjectStreamReader.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <algorithm>
#include <climits>
#include <exception>
#include <set>
#include <vector>

namespace PageCount {

namespace {

// Below this many objects a walk takes a few milliseconds at most.
constexpr long long kWalkUpToObjects = 2000;
// Up to this many kids of the root are looked at one by one: a few branches, or a short flat list.
constexpr int kCheckUpToKids = 64;

// The pages the root's kids declare, one for a page and its count for a branch; -1 when a kid is
// neither, or their sum is past what a long long holds.
long long pagesOfKids(QPDFObjectHandle kids)
{
    long long pages = 0;
    for (QPDFObjectHandle& kid : kids.getArrayAsVector()) {
        if (!kid.isDictionary())
            return -1;
        long long declared = 1; // a page
        if (kid.getKey("/Kids").isArray()) {
            QPDFObjectHandle count = kid.getKey("/Count");
            if (!count.isInteger() || count.getIntValue() < 0)
                return -1;
            declared = count.getIntValue();
        }
        if (__builtin_add_overflow(pages, declared, &pages))
            return -1;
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

// A branch on the way down: its kids, the next one to look at, the pages it declares (-1: no
// count) and those found below it so far.
struct Branch
{
    QPDFObjectHandle kids;
    int next = 0;
    long long declared = -1;
    long long held = 0;
};

Branch branchOf(ObjectStreamReader& objects, QPDFObjectHandle node, QPDFObjectHandle kids)
{
    QPDFObjectHandle count = objects.resolve(node.getKey("/Count"));
    return Branch{kids, 0, count.isInteger() ? count.getIntValue() : -1, 0};
}

// The top of the tree the catalogue names (files have been found whose /Pages is a page of it),
// as its parent lists it; an uninitialised handle when the /Parent entries climb past kMaxDepth.
// Only a branch is climbed to: a /Parent that names anything else (the catalogue, the document
// information) leads out of the tree.
QPDFObjectHandle topOfTree(ObjectStreamReader& objects, QPDF& pdf)
{
    QPDFObjectHandle listed = pdf.getRoot().getKey("/Pages");
    QPDFObjectHandle node = objects.resolve(listed);
    std::set<QPDFObjGen> climbed;
    for (int level = 0; node.isDictionary(); ++level) {
        QPDFObjectHandle parentListed = node.getKey("/Parent");
        if (parentListed.isIndirect() && !climbed.insert(parentListed.getObjGen()).second)
            break; // a loop, which the walk meets again
        QPDFObjectHandle parent = objects.resolve(parentListed);
        if (!parent.isDictionary() || !objects.resolve(parent.getKey("/Kids")).isArray())
            break;
        if (level == kMaxDepth)
            return QPDFObjectHandle();
        listed = parentListed;
        node = parent;
    }
    return listed;
}

Walk failed(Failure failure, long long steps = 0)
{
    return Walk{-1, failure, false, steps};
}

} // namespace

Walk walk(QPDF& pdf)
{
    ObjectStreamReader objects(pdf);
    const QPDFObjectHandle listedTop = topOfTree(objects, pdf);
    if (!listedTop.isInitialized())
        return failed(Failure::TooDeep);
    QPDFObjectHandle top = objects.resolve(listedTop);
    QPDFObjectHandle topKids = top.isDictionary() ? objects.resolve(top.getKey("/Kids")) : QPDFObjectHandle::newNull();
    if (topKids.isNull())
        return Walk{0, Failure::None, true};
    if (!topKids.isArray())
        return failed(Failure::NotANode);

    // The indirect objects met on the way down, branches and /Kids arrays: one met again is shared
    // (a loop is one way), and what it holds would be walked, and counted, once more through it.
    // So each kid the file lists is one step at most, and a few kilobytes cannot spell a tree of
    // 2^30 pages. Every page found is a step of its own: no sum of pages passes the steps.
    std::set<QPDFObjGen> reached;
    const auto metAgain = [&reached](QPDFObjectHandle listed) {
        return listed.isIndirect() && !reached.insert(listed.getObjGen()).second;
    };
    metAgain(listedTop);
    metAgain(top.getKey("/Kids"));
    std::vector<Branch> path{branchOf(objects, top, topKids)};
    bool countsTrue = true;
    long long pages = 0;
    long long steps = 0;
    while (!path.empty()) {
        Branch& branch = path.back();
        if (branch.next == branch.kids.getArrayNItems()) {
            countsTrue = countsTrue && branch.held == branch.declared;
            const long long held = branch.held;
            path.pop_back();
            (path.empty() ? pages : path.back().held) += held;
            continue;
        }
        QPDFObjectHandle listed = branch.kids.getArrayItem(branch.next++);
        ++steps;
        QPDFObjectHandle kid = objects.resolve(listed);
        if (!kid.isDictionary())
            continue; // no page (Ghostscript stops at it: an output without what follows is short)
        QPDFObjectHandle kids = objects.resolve(kid.getKey("/Kids"));
        QPDFObjectHandle type = objects.resolve(kid.getKey("/Type"));
        const bool namedBranch = type.isName() && type.getName() == "/Pages";
        if (kids.isNull()) {
            // Ghostscript would look for the kids of a page that calls itself a branch.
            if (namedBranch)
                return failed(Failure::NotANode, steps);
            ++branch.held;
            continue;
        }
        // Ghostscript would print a branch that calls itself a page, in place of what it holds.
        if (!kids.isArray() || (type.isName() && !namedBranch))
            return failed(Failure::NotANode, steps);
        if (metAgain(listed) || metAgain(kid.getKey("/Kids")))
            return failed(Failure::Loop, steps);
        if (int(path.size()) == kMaxDepth)
            return failed(Failure::TooDeep, steps);
        path.push_back(branchOf(objects, kid, kids)); // invalidates branch, which is done with
    }
    // More pages than an int counts would take more kids than qpdf can hold.
    return Walk{int(std::min<long long>(pages, INT_MAX)), Failure::None, countsTrue, steps};
}

int of(QPDF& pdf)
{
    const long long objects = objectsDeclared(pdf);
    const int pages = objects > 0 && objects <= kWalkUpToObjects ? -1 : declared(pdf, objects);
    return pages > 0 ? pages : walk(pdf).pages;
}

} // namespace PageCount
