// The kit's own platform state, shared by its source files only.
#pragma once

#include <SDL.h>

#include <string>

namespace kit::detail {
struct Platform {
    bool started = false;
    bool windowed = true;
    bool closeRequested = false;
    bool useIcon = false;
    std::string titleUtf8 = "pomuradisu";
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    void (*restoreHandler)() = nullptr;
};
Platform& GetPlatform();

// Input devices: opened controllers, event handling for hot-plugging.
void OpenInputDevices();
void CloseInputDevices();
void HandleInputEvent(const SDL_Event& event);
// Whether scripted input stands in for the devices (a test or benchmark run).
bool ScriptedInput();

// Presentation of the back buffer into the window.
bool CreatePresenter();
void DestroyPresenter();
void PresentFrame();
// The window's contents are not known to be the frame shown last (exposed,
// resized, mode changed): the next present sends the whole frame.
void ForgetShownFrame();
}  // namespace kit::detail
