// Immediate-mode drawing routines over the kit's shapes and pictures: thick
// lines, triangles that degrade to lines or pixels, arc bands, rings and
// sectors, the menu lattice and the two animated backdrops, a full-screen
// gradient, soft-image composition and animation frame indexes. Angles are in
// radians; coordinates are truncated toward zero when handed to the kit. The
// shape routines draw under the caller's blend mode; the backdrops and the
// gradient leave blending off.
#pragma once

#include <cstdint>

void DrawThickLine(uint32_t colour, double x1, double y1, double x2, double y2, double thickness);
void DrawTriangleOrPoint(int ax, int ay, int bx, int by, int cx, int cy, uint32_t colour);
// The band between radii r − w and r + w from angle a0 to a1, one segment per
// 2π pixels of arc at the mean of r and r2.
void DrawArcBand(uint32_t colour, double cx, double cy, double r, double r2, double a0, double a1, double w);
// A full band through DrawArcBand: radii r − 1.5t to r + 0.5t.
void DrawRing(uint32_t colour, double cx, double cy, double r, double r2, double t);
void DrawFilledSector(uint32_t colour, double cx, double cy, double r, double a0, double a1);

// Tiles of MenuBackdropImages[kind] (kind 0 drifts right, 1 left; both down)
// that meet the rectangle, at the given alpha strength.
void DrawSpriteLattice(int kind, int left, int top, int right, int bottom, int frame, int strength);
void DrawCircleBackdropA(int frame, double alpha);
void DrawCircleBackdropB(int frame, double alpha);
// 32 bands of 15 pixels from the "from" colour and strength to the "to" ones.
void DrawScreenGradient(int toR, int toG, int toB, int toA, int mode, double fromR, double fromG, double fromB,
                        double fromA);

// Writes the soft image src over dst in the rectangle; 0, or -1 when a pixel
// call of the kit fails.
int CompositeSoftImage(int x, int y, int w, int h, int src, int dst, bool blend, bool keepMaxAlpha);

// The frame of a looping animation after `elapsed` clock counts: frames of
// frameLength counts, frames loopStart … frameCount − 1 repeat after the
// first pass; a negative loopStart ends it (−loopStart into *clock, -2).
// Rewinds *clock past 2384 counts. frameMap, when given, maps the index.
int ComputeAnimFrame(int loopStart, int elapsed, int frameLength, int frameCount, int* clock, const int* frameMap);
// The image (or the index without images) of an animation at *clock.
int GetAnimFrameAt(int* clock, int frameCount, const int* frameMap, const int* images, int frameLength,
                   int loopStart);
