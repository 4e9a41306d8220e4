#pragma once

#include <QString>

// Folders and files that only their owner may open. The log and the settings hold file paths,
// the host name and the web service's replies, which other users of the machine must not read.
class OwnerOnlyPaths
{
public:
    // Creates the folder with any missing parents, itself with mode 0700 from the start, or
    // restricts an existing folder to 0700. True when the folder exists afterwards with that mode.
    static bool makeFolder(const QString& path);

    // Restricts an existing folder to 0700 and creates nothing. False when there is no folder or
    // its mode cannot be changed.
    static bool restrictFolder(const QString& path);

    // Restricts an existing file to 0600 and creates nothing. False when there is no file or its
    // mode cannot be changed.
    static bool restrictFile(const QString& path);
};
