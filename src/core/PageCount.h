#pragma once

class QPDF;

// The number of pages of a document qpdf has opened. Walking the page tree makes qpdf parse every
// object stream a page object lives in: for a large manual that is nearly the whole file, seconds
// and hundreds of megabytes. Viewers and Ghostscript read the count the tree's root declares, and
// so does this, wherever that count is plausible.
namespace PageCount {

// The pages qpdf finds by walking the tree (which mends what it can of a broken one). Throws what
// qpdf throws.
int walked(QPDF& pdf);

struct Count
{
    int pages = 0;
    bool walked = false; // found by walking the tree, not declared
};

// A small document is walked, which is cheap and exact. A large one is counted by what the page
// tree's root declares, when that can stand for the number of pages: a positive integer, no
// larger than the number of objects the file says it holds, and the sum of what the root's kids
// declare (for a long flat list, the number of kids); else it is walked too. A count that lies
// deeper in the tree still passes: only a walk finds that. Throws what qpdf throws.
Count of(QPDF& pdf);

} // namespace PageCount
