// The draw-call log behind kit::testing::StartDrawLog: every drawing entry
// point reports here before it draws.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

struct GraphPlace;

namespace kit::detail {
bool DrawLogOn();
// Stops (true) or resumes (false) logging for a moment; returns the pause
// before, to be put back.
bool PauseDrawLog(bool pause);
// DrawGraphAtEach: ints are the places, x and y in turn.
void LogPlacesCall(int handle, int transparent, std::span<const GraphPlace> places);
// A picture call: its kind, handle, integer corners or places, and the
// centre / picture point / scale / angle of the turned forms.
void LogGraphCall(const char* kind, int handle, int transparent, std::initializer_list<int> ints,
                  std::initializer_list<double> reals = {});
// A shape call: its kind, integer points, colour and fill flag or thickness.
void LogShapeCall(const char* kind, std::initializer_list<int> ints, uint32_t colour, int filled);
// A text call: position, text, colour, font and edge colour.
void LogTextCall(const char* kind, int x, int y, const char* text, uint32_t colour, int font, uint32_t edgeColour);
}  // namespace kit::detail
