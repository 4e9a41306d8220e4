/*
 * Answers every version query with false, whatever numbers are passed.
 */
#include "NativeProcessInfo.h"

namespace NativeProcessInfo {

bool isOperatingSystemAtLeastVersion(int major, int minor, int patch)
{
    (void)major;
    (void)minor;
    (void)patch;
    return false;
}

} // namespace NativeProcessInfo
