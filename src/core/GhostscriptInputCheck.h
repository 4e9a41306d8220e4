#pragma once

#include <QByteArray>
#include <QString>

// What qpdf tells about an input before Ghostscript sees it. Ghostscript 10.0 may crash the whole
// process when it fails to decrypt an input ("Password did not work"): with a wrong password, and
// with AES-256 revision 5 files, which it cannot decrypt even with the right one. And it turns a
// PDF without pages into a blank page without a word.
class GhostscriptInputCheck
{
public:
    struct Report
    {
        // False when the file is encrypted and the password does not open it, or when it uses
        // revision 5 encryption. Files qpdf cannot read at all pass: those Ghostscript reports
        // cleanly itself.
        bool decryptable = true;
        bool encrypted = false; // with an open password or with an owner password only
        int pageCount = -1;     // -1 when qpdf cannot count the pages
        bool pagesWalked = false; // pageCount is what a walk of the page tree found
    };

    // How the pages are counted: as PageCount::of does (the declared count of a large document),
    // or always by walking the page tree.
    enum class Pages { Declared, Walked };

    // path is opened with password, the bytes Ghostscript would get.
    static Report inspect(const QString& path, const QByteArray& password, Pages pages = Pages::Declared);
};
