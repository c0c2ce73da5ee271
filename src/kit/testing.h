// Hooks for running the kit without a person: a virtual clock that waits
// advance instead of sleeping, scripted keyboard and joypad input, a close
// request, and a per-frame callback from the message pump.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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

// Mapped pictures blend texels gathered straight from the picture where the
// machine can (on by default); off, every row is fetched first and then
// blended. Both give the same pixels.
void UseGatheredBlends(bool on);
// Upright mapped pictures fetch each texel row once and blend it on every
// pixel row that lands on it (on by default); off, they take the path
// above. Both give the same pixels.
void ReuseUprightRows(bool on);
// Picture draws skip set-up work whose results they know already (one
// resolve of the picture, no sin/cos when upright, per-draw state worked out
// once); off, they work everything out as before. Both give the same pixels.
void TrimDrawSetUp(bool on);
// DrawGraphRotatedEach samples the texel rows of upright shrunk pictures once
// for all its places (on by default); off, it draws each place on its own.
// Both give the same pixels.
void SampleRowsOnce(bool on);

// A picture file whose bytes equal those of one decoded before is copied
// from that decoding instead of being decoded again (off by default; a few
// small pictures are remembered). For runs that load the same small picture
// thousands of times.
void RememberDecodedPictures(bool on);

// The draw-call log: while it runs, every drawing call (pictures, shapes,
// text) appends what it was asked to draw with the blend mode, strength and
// tint in force; the drawing still happens. Kinds: "at", "part", "stretched",
// "rotated", "rotatedAbout", "quad", "atEach" (ints: the places) for
// pictures; "line", "rect", "circle", "ellipse", "triangle", "quadShape",
// "dot" for shapes; "string", "stringScaled" for text.
struct DrawCall {
    std::string kind;
    int handle = -1;          // pictures
    int transparent = 0;
    std::vector<int> ints;    // corners, rectangle, places or position
    // rotated: x, y, scale, angle; rotatedAbout: x, y, cx, cy, scale, angle;
    // stringScaled: sx, sy
    std::vector<double> reals;
    uint32_t colour = 0;      // shapes and text
    int filled = 0;           // shapes: fill flag (line: thickness)
    std::string text;
    int font = -1;
    uint32_t edgeColour = 0;
    int blendMode = 0;
    int strength = 255;
    int tint[3] = {255, 255, 255};
};
// Starts a new log (the old one is cleared).
void StartDrawLog();
void StopDrawLog();
void ClearDrawLog();
const std::vector<DrawCall>& DrawLog();
}  // namespace kit::testing
