/*
 * attach registers the three static callbacks with this object as their handle. Each write is
 * scanned, then forwarded unchanged to stdout or stderr.
 */
#include "GhostscriptMessages.h"

#include <ghostscript/iapi.h>

#include <cstdio>

namespace {

const char* const kUnreadableReports[] = {
    "Couldn't initialise file",
    "Password did not work",
    "requires a password",
};
// The carried tail only has to be one byte shorter than the longest report to catch a split.
constexpr int kTailLength = 64; // longer than every report above

} // namespace

bool GhostscriptMessages::attach(void* instance)
{
    return instance
        && gsapi_set_stdio_with_handle(instance, &readInput, &writeOutput, &writeError, this) == 0;
}

int GhostscriptMessages::readInput(void*, char*, int)
{
    return 0; // Ghostscript never reads the program's standard input
}

int GhostscriptMessages::writeOutput(void* handle, const char* text, int length)
{
    static_cast<GhostscriptMessages*>(handle)->scan(text, length);
    fwrite(text, 1, size_t(length), stdout);
    // Returning the full length tells Ghostscript every byte was taken.
    return length;
}

int GhostscriptMessages::writeError(void* handle, const char* text, int length)
{
    static_cast<GhostscriptMessages*>(handle)->scan(text, length);
    fwrite(text, 1, size_t(length), stderr);
    return length;
}

void GhostscriptMessages::scan(const char* text, int length)
{
    if (length <= 0)
        return;
    // For example, "Password did" followed by " not work" only matches in this joined window.
    const QByteArray window = m_tail + QByteArray(text, length);
    for (const char* report : kUnreadableReports) {
        if (window.contains(report))
            m_inputUnreadable = true;
    }
    m_tail = window.right(kTailLength);
}
