#pragma once

#include <QString>

// File-name and number helpers shared by the compression core.
class CommonUtils
{
public:
    // Changes name to the first free name of the sequence name, base_1.suffix, base_2.suffix, ...
    // in dir, an absolute path (the folder is created with its parents when missing). An entry of
    // any kind counts as taken: hidden ones, dangling links, and on a volume that ignores letter
    // case one whose name differs only in case. A name longer than the folder takes (its NAME_MAX,
    // in the bytes the file system stores) has its base cut at a character boundary until it
    // fits, so that a long name still gets its number and suffix. The check reserves nothing: the
    // output is moved to the name with a step that never replaces an entry, and takes the next
    // free name if it was taken meanwhile.
    // n is the number of the first name tried: 0 for name itself, which callers pass.
    // Returns false, with name unchanged, when dir is no folder and cannot be made one, or when
    // no name of the sequence fits (its suffix alone is too long).
    static bool duplicateFilenameHandle(const QString& dir, QString& name, int n = 0);
    // The same rule in the folder open as folderFd (O_PATH is enough), whatever its path is now.
    // number: in, the number of the first name tried; out, the number of the name given.
    static bool duplicateFilenameHandle(int folderFd, QString& name, int& number);

    // The longest file name the folder open as folderFd takes, in bytes; 255 when it does not say.
    static int maxNameBytes(int folderFd);
    // head cut at a character boundary (never inside a UTF-8 sequence, a surrogate pair or a
    // letter with its accents), followed by tail, so that the whole takes at most maxBytes bytes
    // as a file name; empty when tail alone does not fit.
    static QString fitName(const QString& head, const QString& tail, int maxBytes);

    // v truncated toward zero to d decimals (0..9): getNonRoundingNumber(1.999, 2) == 1.99.
    // Holds for every finite double, however large; the result is the double nearest to the cut
    // decimal value.
    static double getNonRoundingNumber(double v, int d);
};
