#pragma once

#include <QString>

// Failure codes of our own, beside Ghostscript's (which lie between -1 and -199).
enum ResultCode {
    InputUnreadable = -1001,         // the input cannot be decrypted, its page tree is broken (a loop, a branch or /Kids
                                     // array shared, too deep, a node that is not clearly a page or a branch), or
                                     // Ghostscript could not open or decrypt it
    OutputInvalid = -1002,           // the written file does not open, or holds another number of pages than the input's
                                     // tree (Ghostscript stops at a kid that is no page object when pages follow it)
    OutputFolderInvalid = -1003,     // the output folder is not an absolute path to a folder that exists or can be made, or was removed during the run
    InputHasNoPages = -1004,         // the input is a PDF without a single page: there is nothing to compress
    PageDrawingFailed = -1005,       // Ghostscript could not draw a page completely: its content would be lost
    OutputNotWritten = -1006,        // the output could not be written completely (a full disk, an I/O error), or no name fits the folder
    OutputFolderNotWritable = -1007, // the output folder exists but this user may not create files in it
    GhostscriptCrashed = -1008,      // Ghostscript's process ended by a signal, or without finishing its run
    GhostscriptOverMemory = -1009,   // Ghostscript needed more memory than a run may hold
    GhostscriptOverTime = -1010,     // Ghostscript needed more processor time than a run may take
    GhostscriptNotStarted = -1011,   // Ghostscript's helper could not be started (missing, not executable)
    GhostscriptEndedOutside = -1012, // Ghostscript's process was ended by a SIGKILL the program did not send: the
                                     // system's out-of-memory killer, or another program
    CompressionCancelled = -1013,    // the program quit during the run
};

// The outcome of one compression: code -1 until the compressor returned, then 0 for success or
// the failure code; outputPath is the path of the output file (on failure, of the name asked for).
struct Result
{
    int code = -1;
    QString outputPath;
};
