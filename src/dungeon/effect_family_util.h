// Small helpers shared by the map-effect families from 10000 up (items,
// magic, attacks, status marks, enemy kinds, shots): the character an effect
// follows, screen points of map points, blends, glows, floor quads and the
// numbered pictures the families load on first use.
#pragma once

#include "dungeon/effect_primitives.h"
#include "dungeon/field_view.h"
#include "dungeon/map_effect_frame.h"

#include <cstdint>

class CharState;
class DungeonSession;

enum EffectBlend { kBlendNone = 0, kBlendAlpha = 1, kBlendAdd = 2, kBlendSub = 3, kBlendMul = 11 };

// The character an effect follows: null outside 0 … 299 or for an empty slot.
const CharState* EffectCharacter(const DungeonSession& session, int index);

// A map point at a height projected into a vertex slot.
FieldScreenPoint ScreenPointAt(int slot, double x, double y, double h);
// The field's sprite scale at a map point.
double ScaleAtMap(double x, double y, double h);

// Blend mode and strength (clamped to 0 … 255), and the tint.
void Blend(int mode, int strength);
void Tint(int r, int g, int b);
// Blend none at 255 and the tint white.
void ResetEffectDrawing();

// A picture centred on a screen point (truncated), turned by radians.
void DrawAt(int handle, double sx, double sy, double scale, double angle = 0.0, int transparent = 1, int mirror = 0);
// The glow picture ("E\lightball_0001.jpg") unturned and without transparency.
void DrawGlow(double sx, double sy, double scale);
// A picture as a quad: four corners at quarter turns from `turn` (turns)
// round the plane point, `radius` plane pixels out, at height h.
void DrawFloorQuad(int handle, double flatX, double flatY, double h, double radius, double turn, int transparent = 0);
// A band of two triangles of half width `halfWidth` along the screen
// segment a → b, in a colour, under the blend in force.
void DrawScreenBand(const FieldScreenPoint& a, const FieldScreenPoint& b, double halfWidth, uint32_t colour);

// Numbered pictures loaded on first use: handles[0 … count − 1] from files
// first … first + count − 1 of a "%04d" pattern below "graphic\".
void LazyEffectImages(int* handles, int count, const char* pattern, int first = 1);

// Clamped to 0 … 255 and truncated.
int Strength(double v);
// sin and cos of an angle in turns, through the game's table.
double SinTurns(double turns);
double CosTurns(double turns);
// A packed kit colour.
uint32_t Colour(int r, int g, int b);

// The body height of a character, which sizes the marks drawn on it.
double BodyHeight(const CharState& c);
