// Pieces of the standing-object drawing shared between its files.
#pragma once

#include <cstdint>

struct FieldWindow;

// n points on a circle of radius 21.7 about the plane point at height 0.25,
// turned by `turn` (turns), joined point to point.
void DrawPickupRing(double cx, double cy, int n, double turn, uint32_t colour);
// A small pickup (hearts, scores, maps: values 1 … 1999) on cell (c, r).
void DrawSmallPickup(const FieldWindow& w, int c, int r, int v);
