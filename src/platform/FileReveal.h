#pragma once

#include <QString>

// Shows a file in the desktop's file manager.
namespace FileReveal {

// Asks the file manager to show path selected (the freedesktop FileManager1 interface over the
// session bus); without one, opens the file's folder with the desktop's default handler.
void reveal(const QString& path);

} // namespace FileReveal
