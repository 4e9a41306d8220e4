#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>

// Test PDFs made on the spot: text pages, pages of photo-like raster images, encrypted and
// damaged copies, and a page count read back with qpdf.
namespace PdfFixtures {

enum class Encryption { R2Rc4, R3Rc4, R4Aes128, R5Aes256, R6Aes256 };

// A PDF of pages with several paragraphs of text each. Needs a QGuiApplication.
bool makeTextPdf(const QString& path, int pages);
// A PDF of pages that each carry a large, noisy colour image at high resolution, so that
// downsampling to a low resolution makes the file much smaller. Needs a QGuiApplication.
bool makeImagePdf(const QString& path, int pages);
// A copy of in, encrypted with an open (user) password and an owner password.
bool encryptCopy(const QString& in, const QString& out, const QString& userPassword,
                 Encryption encryption = Encryption::R6Aes256);
// The same, with the user password given as the bytes the file is to store.
bool encryptCopyRaw(const QString& in, const QString& out, const QByteArray& userPassword, Encryption encryption);
// The first bytes of in only: a file that no PDF reader can open.
bool damagedCopy(const QString& in, const QString& out, int keepBytes = 300);
// Number of pages as qpdf reads them, or -1 when qpdf cannot open the file.
int pageCount(const QString& path, const QString& password = QString());

// A PDF whose page tree holds no page at all.
bool makeZeroPagePdf(const QString& path);
// A copy of in whose page number page (from 1) has a content stream that cannot be decoded, so
// that Ghostscript cannot draw that page.
bool damagedPageCopy(const QString& in, const QString& out, int page = 1);
// A PDF of text pages in Helvetica, which the file names but does not embed: Ghostscript embeds
// the font, so its output is larger than the input.
bool makeUnembeddedFontPdf(const QString& path, int pages);
// A copy of in encrypted with the user (open) password user (empty: a file with only an owner
// password) and the owner password owner, allowing low-resolution printing and accessibility only.
bool encryptCopyRestricted(const QString& in, const QString& out, const QByteArray& user, const QByteArray& owner,
                           Encryption encryption);

// How the page tree of a declaredCountCopy is laid out and what its counts say.
struct PageTree
{
    QByteArray rootCount;      // the root's /Count as PDF text ("3", "-1", "3.0"); empty: left out
    bool indirectCount = false; // the root's /Count is an object of its own
    bool nested = false;        // the root's kids: a branch holding all pages but the last, then the last
    QByteArray branchCount;     // the /Count of every branch; empty: its true count
    int depth = 1;              // nested: the pages lie this many branches deep, each branch the only
                                // kid of the one above
    QByteArray branchType;      // nested: the branches' /Type as PDF text; empty: /Pages
    bool loop = false;          // nested: the deepest branch lists the root after its pages
    bool sharedBranch = false;  // nested: the root lists its branch twice
    QByteArray strayKid;        // PDF text of a kid the root lists after the others ("42", "null")
    bool lastPageTwice = false; // the root lists the last page twice
    bool pagesRemoved = false;  // the root lists no kid at all
    bool singlePageRoot = false; // the catalogue's /Pages is the first page itself
    int padding = 0;            // objects added beside the pages, so that the file counts as large
};
// A copy of in with the page tree described by tree, written with object streams.
bool declaredCountCopy(const QString& in, const QString& out, const PageTree& tree);
// Writes objects (their texts between "N 0 obj" and "endobj") as objects 1, 2 and so on, object 1
// the catalogue, with the cross-reference table that gives where each starts: for structures
// qpdf refuses to hold, or takes minutes to write. trailerKeys are added to the trailer.
bool writeObjects(const QString& path, const QList<QByteArray>& objects, const QByteArray& trailerKeys = QByteArray());
// An object stream for writeObjectStreams: the objects it holds, by their numbers, in this order.
struct ObjectStream
{
    QList<int> objects;
    QByteArray index; // its index as text; empty: each object's number and its offset from /First
    QByteArray first; // its /First as text; empty: where the first object begins
};
// Writes objects as writeObjects does, but those a stream lists into that object stream (the
// streams are the objects after them), with a cross-reference stream in place of the table.
bool writeObjectStreams(const QString& path, const QList<QByteArray>& objects, const QVector<ObjectStream>& streams);
// A PDF of pages blank pages that the root lists in order, page n lying in object stream
// n % streams, each stream also holding a string of fillerBytes: a walk goes from stream to
// stream, page by page, and each stream's data is as large as the filler makes it.
bool makeScatteredPagesPdf(const QString& path, int pages, int streams, int fillerBytes);
// A PDF whose page tree's /Kids arrays, one a level, each list two direct branches that share the
// next level's array; the last lists a blank page. 2^depth pages, each on a path of its own, in
// about 110 bytes a level. Written with writeObjects.
bool makeSharedKidsPdf(const QString& path, int depth);
// A PDF of two blank pages, objects 3 and 4, whose page tree's root (object 2) lists kids (the
// text between the brackets of its /Kids: "3 0 R 4 0 R" lists both pages) and declares count,
// rootKeys added to its dictionary; object 5 is the document information dictionary. padding
// objects follow, so that the file counts as large. Written with writeObjects.
bool makeTwoPagePdf(const QString& path, const QByteArray& kids, const QByteArray& count,
                    const QByteArray& rootKeys = QByteArray(), int padding = 0);
// A PDF of blank pages laid out as a nested PageTree: the root lists a branch and the last page,
// each branch only the next one, depth branches down, and the deepest the other pages. Each
// branch declares the pages it holds, the root rootCount. Written as text, object by object:
// for a chain of 100,000 branches qpdf's writer takes minutes under the sanitizers.
bool makeDeepTreePdf(const QString& path, int depth, const QByteArray& rootCount, int pages = 3);

// What qpdf reads of a file opened with password.
struct EncryptionFacts
{
    bool opens = false;
    bool encrypted = false;
    bool userPasswordMatched = false;
    bool ownerPasswordMatched = false;
    int revision = 0;
    int permissions = 0; // the P value
    int version = 0;     // the V value
    int streamMethod = 0, stringMethod = 0, fileMethod = 0;
    bool encryptMetadata = false;
    int pages = -1;
};
EncryptionFacts encryptionFacts(const QString& path, const QByteArray& password = QByteArray());
// The encryption's revision, version, permissions, methods and metadata flag as one text, so that
// two files' parameters compare in one step and a difference shows whole.
QString encryptionParameters(const EncryptionFacts& facts);

} // namespace PdfFixtures
