/*
 * Reports 0xffff always, the value the header names as Qt's MV_None.
 */
#include "SysInfo.h"

namespace Platform {

int macintoshVersion()
{
    return 0xffff;
}

} // namespace Platform
