#pragma once

class QPDF;

// The number of pages of a document qpdf has opened.
namespace PageCount {

// The most branches from the root of a page tree down to a page, the root included. Real trees
// are a few levels deep. Ghostscript 10.0 looks a page up by one recursive call per level and dies
// of a stack overflow at about 40,000 levels on an 8 MiB stack, 5,000 on a 1 MiB one.
constexpr int kMaxDepth = 1000;

// Why a walk has no count.
enum class Failure {
    None,
    Loop,       // a branch or a /Kids array reached a second time: the tree loops, or shares it
    TooDeep,    // more than kMaxDepth branches from the root down
    NotANode,   // a branch whose /Kids is no array, or a node whose /Type names the other kind
                // (Ghostscript goes by /Type, qpdf by /Kids)
};

struct Walk
{
    int pages = -1; // the pages the tree holds, a page counted each time it is listed; -1 on failure
    Failure failure = Failure::None;
    bool countsTrue = false; // every branch's /Count, the root's too, is the number of pages it holds
    long long steps = 0;     // the kids looked at: at most as many as the file lists
};

// Walks the whole page tree, with a stack of its own, whatever its shape: each kid with /Kids is a
// branch, any other dictionary a page, as qpdf takes them; a kid that is no dictionary (null, a
// number, a reference to no object) holds no page. Ghostscript stops at such a kid, so that its
// output lacks the pages after it, and holds fewer pages than the walk finds. Reads only the
// tree's nodes, never whole object streams, and decodes an object stream once at most. No branch
// or /Kids array is walked twice: one met again is a Loop. A catalogue without a tree holds
// no page; a /Pages that names a node with a /Parent is walked from the top of that tree, as qpdf
// does, climbing only to branches (nodes with a /Kids array). Throws what qpdf throws.
Walk walk(QPDF& pdf);

// The count for the file list, which must be quick: viewers read the number the page tree's root
// declares, and so does this for a large document, where that number can stand for the pages: a
// positive integer, no larger than the number of objects the file says it holds, and the sum of
// what the root's kids declare (for a long flat list, the number of kids). A small document, or
// one whose count cannot stand, is walked. A count that lies deeper in the tree still passes:
// only a walk finds that. -1 when the walk fails; throws what qpdf throws.
int of(QPDF& pdf);

} // namespace PageCount
