/*
 * Reads whole files in one go and looks up "key: value" lines, with surrounding blanks removed
 * from both key and value. Lookups scan the text from the top on every call.
 */
#include "ProcText.h"

#include <fstream>
#include <sstream>

namespace Platform {

namespace {

std::string trimmed(const std::string& s)
{
    const char* blanks = " \t\r\n";
    const std::string::size_type first = s.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    const std::string::size_type last = s.find_last_not_of(blanks);
    // Example: "  MemFree:  12 kB\r" yields "MemFree:  12 kB". A string of blanks only yields an
    // empty string.
    return s.substr(first, last - first + 1);
}

} // namespace

std::string readWholeFile(const char* path)
{
    std::ifstream in(path, std::ios::in | std::ios::binary);
    if (!in)
        return std::string();
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string procFieldValue(const std::string& text, const std::string& key, bool* found)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // The split is at the first colon, so a value that contains colons keeps them. Lines
        // without a colon are skipped.
        const std::string::size_type colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        if (trimmed(line.substr(0, colon)) == key) {
            if (found)
                *found = true;
            // The first matching line wins; later duplicates of the key are never looked at.
            return trimmed(line.substr(colon + 1));
        }
    }
    if (found)
        *found = false;
    return std::string();
}

} // namespace Platform
