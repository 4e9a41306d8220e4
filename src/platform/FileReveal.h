#pragma once

#include <QString>

// Shows a file or a folder in the desktop's file manager.
namespace FileReveal {

// Asks the file manager to show path selected (the freedesktop FileManager1 interface over the
// session bus); without one, opens the file's folder with the desktop's default handler.
void reveal(const QString& path);

// Asks the file manager to open the folder path (FileManager1 again); without one, opens the
// folder with the desktop's default handler.
void showFolder(const QString& path);

} // namespace FileReveal
