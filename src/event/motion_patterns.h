// Motion arguments of the move commands and the eight motion patterns. The
// operations read the current script line's tokens (ScriptTokens); the
// commands that call them choose the first token index k.
//
// Words are matched by prefix, ASCII case ignored, first match winning:
// easings "SIN" 1, "COS" 2, "SIN2" 3; patterns "HOP" 1, "SCARY" 2, "FLY" 3,
// "CAR" 4, "SCARY2" 5, "ANGER" 6, "LOVELY" 7, "BLINK" 8. So "S" is "SIN" as an
// easing and "SCARY" as a pattern; "C" is "COS" or "CAR".
#pragma once

class EvMover;

// An x argument: "D" the base x; empty the base when emptyIsBase; "N" (or
// empty without emptyIsBase) the current target x while the mover is
// visible, else the base; anything else an expression's whole part.
int EvalEvPictureArgX(const EvMover& mover, const char* token, bool emptyIsBase);
int EvalEvPictureArgY(const EvMover& mover, const char* token, bool emptyIsBase);
// A scale argument: "D" the base; "N" or empty the target scale while
// visible, else the base; anything else the whole part of an expression
// ("0.5" gives 0); always at least 0.001.
double EvalEvPictureArgScale(const EvMover& mover, const char* token);

// A motion from tokens k … k + 4: x, y, scale, frames and the easing word.
// relative: x, y and scale are added to the target. Frames below 0 with
// `relative` shift the start and the target together without touching a
// running motion; frames 0 or less jump; more frames start a motion (held to
// 32767 frames) after ending the running motion and fade. An unknown easing
// word moves linearly.
void SetEvPictureMovePattern(EvMover& mover, int k, bool relative);

// v + d held to the int range: an offset as large as a script's arithmetic
// gives stays on the edge of the range instead of overflowing.
int ShiftedWithinInt(int v, long long d);

// A motion pattern from tokens k (count) and k + 1 (word). An empty count
// ends the pattern; a negative count repeats it for ever; an unknown word
// leaves pattern 0 with its count (the clock runs, nothing moves).
void SetEvPictureMovePatternA(EvMover& mover, int k);

// The pattern's part of one frame (called by StepEvMoverMotion while the
// count is not 0): advances the pattern clock and adjusts the offsets, the
// scale factor or the rotation.
void StepMotionPattern(EvMover& mover);
