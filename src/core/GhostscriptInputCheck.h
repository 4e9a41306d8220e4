#pragma once

#include <QByteArray>
#include <QString>

// What qpdf tells about an input before Ghostscript sees it, and about Ghostscript's output.
// Ghostscript 10.0 may crash the whole process when it fails to decrypt an input ("Password did
// not work"): with a wrong password, and with AES-256 revision 5 files, which it cannot decrypt
// even with the right one. It turns a PDF without pages into a blank page without a word. And it
// finds each page by the counts the page tree declares, so it drops pages a lying count hides.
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
        // The pages the page tree holds, walked to the last node (PageCount::walk); -1 when qpdf
        // cannot open the file or read its tree, or the tree is broken.
        int pageCount = -1;
        // The tree loops, nests too deep or holds a node that is not clearly a page or a branch: no
        // count of it can be trusted, nor any output made from it.
        bool brokenPageTree = false;
    };

    // path is opened with password, the bytes Ghostscript would get.
    static Report inspect(const QString& path, const QByteArray& password);
};
