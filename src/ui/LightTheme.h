#pragma once

// Installs the program's fixed light palette as the application palette. Every colour role is
// the same in the active, inactive and disabled groups, so the palette never greys a disabled
// widget; the style sheets give the disabled colours that exist.
void initAsLightTheme();
