// Ghostscript's pdfwrite device keeps its work (the document's page streams, images and fonts) in
// scratch files that it makes with mkstemp in the temporary folder and removes only when the run
// ends: for the whole run they would carry names there, and a run that is killed or crashes would
// leave them behind. The helper defines mkstemp and mkstemp64 itself, in place of the C library's
// for every library it loads: each scratch file Ghostscript asks for ("gs_XXXXXX") is made without
// a name instead (O_TMPFILE, in the same folder), so nobody else can open it and it is gone with
// the process, however the process ends. A folder that cannot hold
// unnamed files gets Ghostscript's usual named file, readable by the owner alone; every other
// caller gets the C library's function unchanged.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

constexpr char kScratchPrefix[] = "gs_";
constexpr size_t kTemplateTail = 6; // the "XXXXXX" that mkstemp fills in

bool isGhostscriptScratch(const char* pathTemplate)
{
    const size_t length = std::strlen(pathTemplate);
    if (length < kTemplateTail || std::strcmp(pathTemplate + length - kTemplateTail, "XXXXXX") != 0)
        return false;
    const char* slash = std::strrchr(pathTemplate, '/');
    const char* name = slash ? slash + 1 : pathTemplate;
    return std::strncmp(name, kScratchPrefix, sizeof kScratchPrefix - 1) == 0;
}

// A file without a name in the template's folder, or -1 where the folder cannot hold one.
int unnamedScratchFile(char* pathTemplate)
{
    const char* slash = std::strrchr(pathTemplate, '/');
    const std::string folder = !slash ? std::string(".")
                             : slash == pathTemplate ? std::string("/")
                                                     : std::string(pathTemplate, size_t(slash - pathTemplate));
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    // The name Ghostscript is handed back ends in "gs_//////": a path below whatever "gs_" is,
    // which can never be a file. So its later unlink of that name removes nothing, and an attempt
    // to open it again fails instead of reaching another file.
    std::memset(pathTemplate + std::strlen(pathTemplate) - kTemplateTail, '/', kTemplateTail);
    return fd;
}

} // namespace

// Ghostscript makes its scratch files through these two; the definitions in the helper take the
// place of the C library's for every library in the process. Any call that is not Ghostscript's
// scratch file is the C library's own (mkostemp with no flags is mkstemp; on 64-bit Linux the 64
// variants are the same functions).
extern "C" int mkstemp64(char* pathTemplate)
{
    const int fd = isGhostscriptScratch(pathTemplate) ? unnamedScratchFile(pathTemplate) : -1;
    return fd >= 0 ? fd : ::mkostemp64(pathTemplate, 0);
}

extern "C" int mkstemp(char* pathTemplate)
{
    return mkstemp64(pathTemplate);
}
