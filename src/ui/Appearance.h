#pragma once

// The program's appearance, fixed for the whole application at start: the light palette, Arial
// 11 px as application font and the built-in style sheet. Forms set their own fonts and style
// sheets on top. Needs the application object.
namespace Appearance {

void install();

} // namespace Appearance
