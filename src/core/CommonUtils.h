#pragma once

#include <QString>

// File-name and number helpers shared by the compression core.
class CommonUtils
{
public:
    // Changes name to the first free name of the sequence name, base_1.suffix, base_2.suffix, ...
    // in dir (created with its parents when missing) and reserves it by creating the file
    // exclusively, so two runs never pick the same name and no existing entry of any kind, hidden
    // or differing only in a letter case the file system ignores, is ever written over.
    // n is the number of the last suffix tried; callers pass 0.
    // Returns true when this call created the (empty) file dir/name; false when the folder cannot
    // be written, in which case name is left as last tried and nothing was created.
    static bool duplicateFilenameHandle(const QString& dir, QString& name, int n = 0);

    // v truncated toward zero to d decimals (0..9): getNonRoundingNumber(1.999, 2) == 1.99.
    // Holds for every finite double, however large; the result is the double nearest to the cut
    // decimal value.
    static double getNonRoundingNumber(double v, int d);
};
