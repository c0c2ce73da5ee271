// Hooks for running the kit without a person: a virtual clock that waits
// advance instead of sleeping, scripted keyboard and joypad input, a close
// request, and a per-frame callback from the message pump.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct KitSurface;

namespace kit::testing {
// With the virtual clock on, GetTickMicros reads a counter that only
// WaitWithMessages and AdvanceClock move.
void UseVirtualClock(bool on);
void AdvanceClock(uint64_t micros);

// Scripted input replaces the devices while it is on.
void UseScriptedInput(bool on);
void SetKey(int keyCode, bool down);
void ReleaseAllKeys();
void SetPadBits(int pad, uint32_t bits);  // pad 1 … 4

// Asks the window to close, as the close button would.
void RequestClose();
// Forgets a close request so another test can run the loop again.
void ResetCloseRequest();

// Called at every ProcessWindowMessages with the number of calls so far.
void SetMessagePumpHook(std::function<void(int)> hook);

// The window title as the platform shows it (UTF-8).
std::string WindowTitle();

// How many times the back buffer was presented.
int PresentCount();
// What the window's own surface shows (empty when the frame goes through a
// renderer instead), as 0xAARRGGBB words.
KitSurface ShownFrame();
}  // namespace kit::testing
