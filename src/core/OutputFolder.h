#pragma once

#include <QString>

// What may serve as an output folder: an absolute path to a folder, nothing else. Ghostscript reads
// an output name that begins with "|" or "%" as a pipe or a device, and one that begins with "-"
// as an option; an absolute path begins with "/" and so can never be taken for either.
class OutputFolder
{
public:
    // True for a non-empty absolute file-system path ("/..."); false for relative paths, Qt
    // resource paths (":/...") and text with a NUL character.
    static bool isAbsoluteFolderPath(const QString& folder);

    // True when folder is an absolute folder path and, created with its parents if missing, is a
    // folder now.
    static bool prepare(const QString& folder);
};
