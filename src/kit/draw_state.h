// Blend mode, strength, tint and filtering for all later drawing.
#pragma once

// mode: 0 none, 1 alpha, 2 additive, 3 subtractive, 9 invert, 11 multiply;
// the strength is clamped to 0 … 255 (mode 0 ignores it).
int SetBlendMode(int mode, int strength);

// The colour all later drawing is multiplied by; (255, 255, 255) resets it.
// Each part is clamped to 0 … 255.
int SetDrawTint(int r, int g, int b);

// 1: scaled and turned pictures are filtered bilinearly; 0 (the default):
// nearest neighbour.
int SetDrawBilinear(int on);
