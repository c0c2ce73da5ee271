// Names built from data-file print formats ("Cellar B%dF", "F_hole/moss%02d.png"):
// the format may hold one integer conversion, "%d" with an optional "0" flag
// and width; any other "%" makes the text count as plain text.
#pragma once

#include <cstddef>

// Writes the format with `value` into `out` (`size` bytes, cut on a
// Shift-JIS character boundary); a format that is not one plain integer
// conversion is copied as it stands.
void FormatDataNumber(char* out, size_t size, const char* format, int value);
