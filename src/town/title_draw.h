// The title's drawing, one routine per screen, and the small helpers its
// states share. The Step clears the screen, draws the current state and
// then the message window; nothing here changes the scene.
#pragma once

#include "core/input_state.h"

#include <cstdint>

class scTitle;

// ease(t) = sin(min(max(t, 0), 1) × π / 2) with the game's table sine,
// exactly 0 for t ≤ 0.
double TitleEase(double t);

// A button whose bit is set now and was clear in the previous frame.
inline bool TitlePressed(uint32_t mask) { return (GameInput.ButtonsNow & ~GameInput.ButtonsPrevious & mask) != 0; }

void DrawTitleMenu(const scTitle& t, bool intro);
// True when the title menu draws its background over the whole screen this
// frame (the Step then needs no clear before it).
bool TitleMenuCoversScreen(const scTitle& t);
void DrawSaveSlotList(const scTitle& t);
void DrawNameEntry(const scTitle& t, int n, double b);
void DrawHeroineChoice(const scTitle& t, int slide, int h, int n, bool still, double s);
void DrawDifficultyList(const scTitle& t, double e1, double e2);
void DrawTitleMessage(const scTitle& t);
