// The key and pad assignment pages of the options screen (pages 10 and 11):
// each of the eleven buttons Up, Down, Left, Right, Z, X, C, A, left Shift,
// S and Escape takes, one after the other, a new keyboard key or joypad
// button, which is live at once; at the last step Z keeps the new
// assignment and X or the Escape key gives the old one back. The options
// file keeps the assignment when the options are saved.
#pragma once

struct OptionsMenu;

constexpr int kAssignSteps = 11;       // steps 0 … 10 take a button each
constexpr int kAssignDecisionStep = 11;

// One frame of the page: set-up, help, the step's input, keep or cancel;
// after either the option page resumes on row 15 (keys) or 16 (pads).
void StepKeyAssignPage(OptionsMenu& options);
// Draws the page (nothing before its set-up).
void DrawKeyAssignPage(const OptionsMenu& options);

// The index of a pad mask in kPadMaskTable, -1 when it has none.
int PadMaskIndex(unsigned mask);
