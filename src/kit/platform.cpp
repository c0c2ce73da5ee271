#include "kit/audio_output.h"
#include "kit/platform_state.h"
#include "kit/present_choice.h"
#include "kit/surface.h"
#include "kit/system.h"
#include "kit/testing.h"
#include "kit/text_codec.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace kit::detail {
Platform& GetPlatform() {
    static Platform platform;
    return platform;
}
}  // namespace kit::detail

using kit::detail::GetPlatform;

namespace {
std::function<void(int)> g_pumpHook;
int g_pumpCalls = 0;
std::vector<void (*)()>& RestoreHooks() {
    static std::vector<void (*)()> hooks;
    return hooks;
}

// A small built-in icon: a pink disc with a white ring on transparency.
SDL_Surface* MakeIcon() {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return nullptr;
    auto* px = static_cast<uint32_t*>(icon->pixels);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const int dx = 2 * x - 31, dy = 2 * y - 31;
            const int d2 = dx * dx + dy * dy;
            uint32_t c = 0;
            if (d2 <= 30 * 30) c = d2 >= 24 * 24 ? 0xFFFFFFFFu : 0xFFF06EAAu;
            px[y * (icon->pitch / 4) + x] = c;
        }
    }
    return icon;
}
}  // namespace

int ChangeWindowMode(int windowed) {
    auto& p = GetPlatform();
    p.windowed = windowed != 0;
    kit::detail::ForgetShownFrame();
    if (p.window) {
        SDL_SetWindowFullscreen(p.window, p.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    return 0;
}

int SetScreenMode(int width, int height, int, int) {
    // The game has one mode: 640 × 480 in 32 bits.
    return width == kit::kScreenWidth && height == kit::kScreenHeight ? 0 : -1;
}

int SetMainWindowText(const char* shiftJisTitle) {
    auto& p = GetPlatform();
    p.titleUtf8 = kit::ShiftJisToUtf8(shiftJisTitle ? shiftJisTitle : "");
    if (p.window) SDL_SetWindowTitle(p.window, p.titleUtf8.c_str());
    return 0;
}

int SetWindowIconDefault() {
    GetPlatform().useIcon = true;
    return 0;
}

int SetWaitVSyncFlag(int) { return 0; }       // presenting never waits for the retrace
int SetGraphLoadFlag(int) { return 0; }       // only matters for the original kit's movies
int SetLogFileOutput(int) { return 0; }       // the kit never writes a log file
int SetZBufferEnable(int) { return 0; }       // the software renderer has no depth buffer
int EnableMessageHook(int, int) { return 0; } // no keyboard hook or input method

int RegisterDeviceRestoreHandler(void (*handler)()) {
    GetPlatform().restoreHandler = handler;
    return 0;
}

void AddGraphRestoreHook(void (*hook)()) { RestoreHooks().push_back(hook); }

int RestoreAllGraphs() {
    for (auto* hook : RestoreHooks()) hook();
    return 0;
}

bool KitStarted() { return GetPlatform().started; }

int StartKit() {
    auto& p = GetPlatform();
    if (p.started) return 0;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // SIGINT and SIGTERM become SDL_QUIT, which ends the game as the close
    // button does. A scripted run (a test or benchmark) closes the loop for
    // its own ends and starts games again, so there the signals keep their
    // default action and end the process.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, kit::detail::ScriptedInput() ? "1" : "0");
    kit::detail::StartGpuProbe();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK) != 0) {
        std::fprintf(stderr, "SDL could not start: %s\n", SDL_GetError());
        return -1;
    }
    const Uint32 flags = SDL_WINDOW_RESIZABLE | (p.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    p.window = SDL_CreateWindow(p.titleUtf8.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                kit::kScreenWidth, kit::kScreenHeight, flags);
    if (!p.window) {
        std::fprintf(stderr, "The window could not be made: %s\n", SDL_GetError());
        SDL_Quit();
        return -1;
    }
    if (p.useIcon) {
        if (SDL_Surface* icon = MakeIcon()) {
            SDL_SetWindowIcon(p.window, icon);
            SDL_FreeSurface(icon);
        }
    }
    // Without a way to present (some headless set-ups) the game still runs;
    // frames are kept in the back buffer only.
    kit::detail::CreatePresenter();
    // A new window opens on a black screen, also where the kit ran before
    // in this process: nothing drawn then shows in its first frame.
    KitSurface& back = kit::BackBuffer();
    std::fill(back.pixels.begin(), back.pixels.end(), 0xFF000000u);
    kit::detail::OpenInputDevices();
    kit::detail::StartAudio();
    p.closeRequested = false;
    p.started = true;
    return 0;
}

int EndKit() {
    auto& p = GetPlatform();
    if (!p.started) return 0;
    kit::detail::StopAudio();
    kit::detail::CloseInputDevices();
    kit::detail::DestroyPresenter();
    if (p.window) SDL_DestroyWindow(p.window);
    p.window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);
    p.started = false;
    return 0;
}

int ProcessWindowMessages() {
    auto& p = GetPlatform();
    if (p.started) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
            case SDL_QUIT:
                p.closeRequested = true;
                break;
            case SDL_WINDOWEVENT:
                kit::detail::ForgetShownFrame();
                kit::detail::HandleInputEvent(event);
                break;
            case SDL_RENDER_DEVICE_RESET:
            case SDL_RENDER_TARGETS_RESET:
                kit::detail::DestroyPresenter();
                kit::detail::CreatePresenter();
                RestoreAllGraphs();
                if (p.restoreHandler) p.restoreHandler();
                break;
            default:
                kit::detail::HandleInputEvent(event);
                break;
            }
        }
    }
    kit::detail::PumpNullAudio();
    ++g_pumpCalls;
    if (g_pumpHook) g_pumpHook(g_pumpCalls);
    return p.closeRequested ? -1 : 0;
}

namespace kit::testing {
std::string WindowTitle() {
    auto& p = GetPlatform();
    return p.window ? SDL_GetWindowTitle(p.window) : p.titleUtf8;
}
void RequestClose() { GetPlatform().closeRequested = true; }
void ResetCloseRequest() {
    GetPlatform().closeRequested = false;
    g_pumpCalls = 0;
}
void SetMessagePumpHook(std::function<void(int)> hook) {
    g_pumpHook = std::move(hook);
    g_pumpCalls = 0;
}
}  // namespace kit::testing
