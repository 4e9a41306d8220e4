#pragma once

// Ghostscript's pdfwrite device keeps its work (the document's page streams, images and fonts) in
// scratch files that it makes with mkstemp in the temporary folder and removes only when the run
// ends: for the whole run they carry names there, and a run that is killed or crashes leaves them
// behind. While a thread holds a Scope, each scratch file Ghostscript makes on that thread is
// made without a name instead (O_TMPFILE, in the same folder): nobody else can open it, and it is
// gone with the process, however the process ends. A folder that cannot hold unnamed files gets
// Ghostscript's usual named file, readable by the owner alone.
namespace GhostscriptScratchFiles {

class Scope
{
public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

} // namespace GhostscriptScratchFiles
