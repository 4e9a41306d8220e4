#pragma once

#include <QString>

// Loads the application-wide style sheet.
namespace LoadFileQss {

// Makes the text of the file at `path` the application's style sheet, replacing any earlier one.
// The text ends at the first NUL byte and is read as UTF-8. A file that cannot be opened changes
// nothing and is not reported: the style sheet is a built-in resource, so a correct build always
// has it.
void setQssStyle(const QString& path);

} // namespace LoadFileQss
