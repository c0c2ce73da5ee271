// The back buffer: clearing, presenting and saving the frame.
#pragma once

#include <cstdint>

// Packs a colour for the kit's drawing calls; each part is clamped to 0 … 255.
// PackColor(0, 0, 0) is 0.
uint32_t PackColor(int r, int g, int b);

// Clears the current draw target: opaque black, or (0, 0, 0, 0) for a
// drawable screen with an alpha channel.
int ClearDrawTarget();

// Shows the back buffer in the window (scaled in full screen).
int PresentBackBuffer();

// Chooses where drawing goes: -2 is the back buffer, else a drawable screen
// handle. -1 (and no change) for anything else.
int SetDrawTargetScreen(int screen);

// Writes the back buffer as a PNG file (a plain file system path). 0 on success.
int SaveFramePng(const char* path);
