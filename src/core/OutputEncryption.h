#pragma once

#include <QByteArray>
#include <QString>

// Gives a compressed file the encryption of the file it was made from. Ghostscript writes its
// output without encryption; a document that was protected must not come out unprotected.
class OutputEncryption
{
public:
    // Writes the unencrypted PDF plain into the existing file target, encrypted as input is: the
    // same user and owner passwords, permissions and method, as qpdf keeps them when it rewrites
    // an encrypted file. input is opened with password (the bytes the file stores; empty for a
    // file with only an owner password). False when any of it cannot be read or written.
    static bool copy(const QString& input, const QByteArray& password, const QString& plain, const QString& target);
};
