#pragma once

#include <QByteArray>

// Receives one Ghostscript instance's standard output and error, passes them on unchanged to the
// process's own streams, and watches them for the reports that mean the input could not be
// opened or decrypted: Ghostscript then still returns success, with blank pages written.
class GhostscriptMessages
{
public:
    // Installs the callbacks on instance; this object must outlive the instance's run.
    bool attach(void* instance);

    bool inputUnreadable() const { return m_inputUnreadable; }

private:
    static int readInput(void* handle, char* buffer, int length);
    static int writeOutput(void* handle, const char* text, int length);
    static int writeError(void* handle, const char* text, int length);
    void scan(const char* text, int length);

    QByteArray m_tail; // the end of what came before, so a report split across writes is found
    bool m_inputUnreadable = false;
};
