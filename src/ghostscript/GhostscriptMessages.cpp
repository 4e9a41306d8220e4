#include "GhostscriptMessages.h"

#include <ghostscript/iapi.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>

namespace {

const char* const kUnreadableReports[] = {
    "Couldn't initialise file",
    "Password did not work",
    "requires a password",
};
const char* const kPageDrawingReports[] = {
    "Page drawing error occurred",
};
// "ERROR: ioerror (-12) on closing pdfwrite device." when the disk is full, and the same form for
// any other error that keeps the device from finishing its file; "/ioerror" from a failed write
// while a page is being put out.
const char* const kOutputWriteReports[] = {
    "on closing pdfwrite device",
    "/ioerror",
};
constexpr size_t kTailLength = 64; // longer than every report above

template<size_t N>
bool containsAny(const std::string& window, const char* const (&reports)[N])
{
    for (const char* report : reports) {
        if (window.find(report) != std::string::npos)
            return true;
    }
    return false;
}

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
    // Whatever was said before a crash still reaches the program's output.
    fflush(stdout);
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
    const std::string window = m_tail + std::string(text, size_t(length));
    m_inputUnreadable = m_inputUnreadable || containsAny(window, kUnreadableReports);
    m_pageDrawingFailed = m_pageDrawingFailed || containsAny(window, kPageDrawingReports);
    m_outputWriteFailed = m_outputWriteFailed || containsAny(window, kOutputWriteReports);
    m_tail = window.substr(window.size() - std::min(window.size(), kTailLength));
}
