#include "kit/timing.h"

#include "kit/system.h"
#include "kit/testing.h"

#include <SDL.h>

namespace {
constexpr uint64_t kSliceMicros = 16000;
bool g_virtual = false;
uint64_t g_virtualNow = 0;

uint64_t RealMicros() {
    static const uint64_t start = SDL_GetPerformanceCounter();
    static const uint64_t freq = SDL_GetPerformanceFrequency();
    const uint64_t ticks = SDL_GetPerformanceCounter() - start;
    return ticks / freq * 1000000u + (ticks % freq) * 1000000u / freq;
}
}  // namespace

uint64_t GetTickMicros(int) { return g_virtual ? g_virtualNow : RealMicros(); }

int GetNowCount() { return static_cast<int>(GetTickMicros(0) / 1000u); }

int WaitWithMessages(int ms) {
    if (ms <= 0) return ProcessWindowMessages() != 0 ? -1 : 0;
    if (g_virtual) {
        g_virtualNow += static_cast<uint64_t>(ms) * 1000u;
        return 0;
    }
    // Sleep in slices of a frame so a long wait keeps the window answering;
    // a frame's own wait is one sleep (each wake-up costs a little).
    const uint64_t end = RealMicros() + static_cast<uint64_t>(ms) * 1000u;
    for (;;) {
        const uint64_t now = RealMicros();
        if (now >= end) break;
        const uint64_t left = end - now;
        SDL_Delay(static_cast<Uint32>(left >= kSliceMicros ? kSliceMicros / 1000 : (left + 999) / 1000));
        if (KitStarted() && RealMicros() < end) SDL_PumpEvents();
    }
    return 0;
}

namespace kit::testing {
void UseVirtualClock(bool on) {
    g_virtual = on;
    g_virtualNow = 0;
}
void AdvanceClock(uint64_t micros) { g_virtualNow += micros; }
}  // namespace kit::testing
