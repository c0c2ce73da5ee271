// Map effects: the field's short-lived drawings (sparks, rings, flashes,
// washes). The session holds 400 records in four groups of 100: slots 0 … 299
// are the depth layers 0, 1 and 2 drawn among the floor's rows, 300 … 399 the
// overlay drawn over the whole field.
#pragma once

#include <cstdint>

class DungeonSession;

constexpr int kMapEffectCount = 400;
constexpr int kMapEffectGroupSize = 100;
constexpr int kMapEffectGroups = 4;

struct MapEffect {
    int32_t type = 0;        // 0: a free record; else the drawing
    int32_t delay = 0;       // frames still to wait before it starts
    int32_t age = 0;         // frames since it started
    int32_t parameter = 0;   // the type's own value (a length, a count, an index)
    int32_t startFrame = 0;  // PlayFrame + delay at placement
    double x = 0.0;          // map position in cells
    double y = 0.0;
    double height = 0.0;     // in floor heights
    uint8_t endFlag = 0;     // 1: freed by the next update
};

// Places one effect and returns its slot, or -1. group 0 … 3 (held there);
// x, y and height in cells; delay in frames. A skippable effect is refused
// while effects are reduced. For now the record goes into the first free slot
// from group × 100 on up to slot 399; the field's version also culls effects
// far from the camera, keeps one rotating cursor per group and enters each
// record of layers 0 … 2 into the list of its row.
int PlaceMapEffect(DungeonSession* session, int group, int type, double x, double y, double height, int parameter,
                   int delay, bool skippable);
