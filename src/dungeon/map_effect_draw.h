// The map-effect renderer and its update. Each effect type is a small
// animation computed from its record's age: the renderer is the one place
// that knows what a type looks like and how long it lasts. When a record has
// shown its whole course the renderer sets its end flag, and the next
// UpdateMapEffects frees it.
#pragma once

class DungeonSession;

// Draws record `slot` (0 … 399), or with −1 the overlay group (300 … 399) in
// order. Records still waiting for their delay, and free ones, are skipped.
// Leaves blend none at 255 and the tint white.
void DrawMapEffect(DungeonSession* session, int slot);

// The per-frame step of the map-effect and floating-text tables: counts
// delays down, ages records, ends map effects far from the camera or too old
// (types outside 3000 … 4999), frees ended ones from their row lists. When
// the previous frame was not drawn, records of one-frame types are ended
// first, so that the copy their owner places again is not drawn twice.
void UpdateMapEffects(DungeonSession* session);

// Types whose owner places them again every frame and which end after one
// drawn frame.
bool IsOneFrameEffectType(int type);
