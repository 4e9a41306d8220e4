#pragma once

#include <string>

// Receives one Ghostscript instance's standard output and error, passes them on unchanged to the
// process's own streams (which the helper shares with the program), and watches them for the
// reports after which Ghostscript may still return success although the output is not what was
// asked for: the input could not be opened or decrypted (blank pages written), a page could not
// be drawn completely (its content lost), or the output could not be written (a full disk).
class GhostscriptMessages
{
public:
    // Installs the callbacks on instance; this object must outlive the instance's run.
    bool attach(void* instance);

    bool inputUnreadable() const { return m_inputUnreadable; }
    bool pageDrawingFailed() const { return m_pageDrawingFailed; }
    bool outputWriteFailed() const { return m_outputWriteFailed; }

private:
    static int readInput(void* handle, char* buffer, int length);
    static int writeOutput(void* handle, const char* text, int length);
    static int writeError(void* handle, const char* text, int length);
    void scan(const char* text, int length);

    std::string m_tail; // the end of what came before, so a report split across writes is found
    bool m_inputUnreadable = false;
    bool m_pageDrawingFailed = false;
    bool m_outputWriteFailed = false;
};
