#pragma once

#include <QByteArray>
#include <QString>

// Ghostscript 10.0 may crash the whole process when it fails to decrypt an input ("Password did
// not work"): with a wrong password, and with AES-256 revision 5 files, which it cannot decrypt
// even with the right one. qpdf tells beforehand whether that would happen.
class GhostscriptInputCheck
{
public:
    // False when the file is encrypted and password (the bytes Ghostscript would get) does not
    // open it, or when it uses revision 5 encryption. Files qpdf cannot read at all pass: those
    // Ghostscript reports cleanly itself.
    static bool canDecrypt(const QString& path, const QByteArray& password);
};
