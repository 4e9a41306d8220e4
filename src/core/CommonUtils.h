#pragma once

#include <QString>

// File-name and number helpers shared by the compression core.
class CommonUtils
{
public:
    // Changes name to the first free name of the sequence name, base_1.suffix, base_2.suffix, ...
    // in dir (created with its parents when missing). An entry of any kind counts as taken:
    // hidden ones, dangling links, and on a volume that ignores letter case one whose name differs
    // only in case. The check reserves nothing: the output is moved to the name with a step that
    // never replaces an entry, and takes the next free name if it was taken meanwhile.
    // n is the number of the last suffix tried; callers pass 0.
    // Returns false, with name unchanged, when dir is not a folder and cannot be made one.
    static bool duplicateFilenameHandle(const QString& dir, QString& name, int n = 0);

    // v truncated toward zero to d decimals (0..9): getNonRoundingNumber(1.999, 2) == 1.99.
    // Holds for every finite double, however large; the result is the double nearest to the cut
    // decimal value.
    static double getNonRoundingNumber(double v, int d);
};
