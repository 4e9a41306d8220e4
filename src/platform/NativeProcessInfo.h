#pragma once

// Stands in for the native process information: which system version runs the program.
namespace NativeProcessInfo {

// Whether the system is the program's home platform at the given version or later. This is
// Linux, so the answer is always no, and steps meant for newer home-platform versions are left out.
bool isOperatingSystemAtLeastVersion(int major, int minor, int patch);

} // namespace NativeProcessInfo
