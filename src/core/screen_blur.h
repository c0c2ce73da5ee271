// A soft, darkened copy of a picture or of the screen, behind menus,
// pictures and loading screens.
#pragma once

// Draws sixteen faint shifted copies of `source` over black into the
// drawable picture `target`; drawing returns to the back buffer.
void DrawBlurredImage(int target, int source);
// Captures the back buffer into WorkScreen and blurs it into WorkScreenAlpha.
void DrawScreenBlur();
