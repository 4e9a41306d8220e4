#pragma once

#include <QString>

// An output folder. What may serve as one: an absolute path to a folder, nothing else. Ghostscript
// reads an output name that begins with "|" or "%" as a pipe or a device, and one that begins with
// "-" as an option; an absolute path begins with "/" and so can never be taken for either.
// An object is the folder of one run, held open from the run's start to its end: every stage and
// the output's name are made relative to it, so the output lands in the folder the run began with,
// wherever that has been moved meanwhile and whatever now stands at its path.
class OutputFolder
{
public:
    // True for a non-empty absolute file-system path ("/..."); false for relative paths, Qt
    // resource paths (":/...") and text with a NUL character.
    static bool isAbsoluteFolderPath(const QString& folder);

    // Makes the folder at path, with its parents, when it is missing, and opens it. isOpen() is
    // false when path is not an absolute folder path or no folder can be had there.
    explicit OutputFolder(const QString& path);
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // A descriptor of the folder itself (O_PATH): a base for the *at() calls, not for reading.
    int fd() const { return m_fd; }
    // The path it was opened by; it may lead elsewhere now.
    QString path() const { return m_path; }
    // Whether the folder has been removed since it was opened: nothing can be named in it now.
    bool isRemoved() const;

private:
    QString m_path;
    int m_fd = -1;
};
