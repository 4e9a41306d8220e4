#pragma once

// System facts the program reports that only its home platform defines.

namespace Platform {

// The operating-system version as Qt's QSysInfo::MacintoshVersion gives it; off that platform Qt
// gives MV_None (0xffff), and so does this.
int macintoshVersion();

} // namespace Platform
