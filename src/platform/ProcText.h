#pragma once

// Reading the "key : value" text files under /proc.

#include <string>

namespace Platform {

// The whole text of a file that reports no size (such as those under /proc); empty when it
// cannot be read.
std::string readWholeFile(const char* path);

// The value of the first line whose key, with its surrounding blanks and tabs removed, equals key
// exactly ("model" does not match a "model name" line). found tells whether such a line exists.
std::string procFieldValue(const std::string& text, const std::string& key, bool* found);

} // namespace Platform
