// The text of a message page. A typed page (face 0 or above) is read in units
// of two bytes: a double-byte character is one unit, and two single-byte
// characters form one unit, drawn together with one advance. Authoring rule:
// write single-byte text in pairs. A single-byte character right before a
// double-byte one is a unit alone (drawn, one advance, one character's time),
// so a unit never splits a character; a lead byte right before the end of a
// line ends the line.
//
// Codes at the start of a unit:
//   "DF"        white, effect 0, size 0
//   "C0" … "C9" colours; "CR" a rainbow moving every 4 frames; other → "C0"
//   "W1" … "W9" wait 10 × digit characters ("W0" 100); "w1" … "w9" digit
//               characters ("w0" 10); a non-digit adds nothing
//   "E0" … "EZ" glyph effect 0 … 35: 1 pop-in, 2 circle, 3 tremble, 4 slow
//               fade-in, 5 wave; the others plain
//   "Z0" / "Z1" / "Z2"  MenuFont (advance 17) / SmallFont (16, +2) /
//               LargeFont (30, -9)
//   "M1" … "M9" that many queued event lines are to run when typing reaches
//               the mark; "M0" 32
// The full-width space (0x81 0x40) advances two thirds of a unit, no time.
// A unit becomes due once the typing clock reaches 10 + (time before it) /
// 1024, each character costing the window's typing cost.
#pragma once

#include "event/message_window.h"
