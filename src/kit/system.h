// Window and program life: the kit's start and end, window mode, title and
// icon, the device-restore callback and the per-frame message pump.
#pragma once

// Settings that take effect at StartKit (or at once when the kit runs).
int ChangeWindowMode(int windowed);           // 1 window, 0 full screen
int SetScreenMode(int width, int height, int bits, int refreshRate);
int SetMainWindowText(const char* shiftJisTitle);
int SetWindowIconDefault();                   // the game's built-in icon
int SetWaitVSyncFlag(int wait);               // the game paces itself: 0
int SetGraphLoadFlag(int flag);
int SetLogFileOutput(int enable);
int SetZBufferEnable(int enable);
int EnableMessageHook(int keyboard, int ime);
int RegisterDeviceRestoreHandler(void (*handler)());

// Starts the platform (window, renderer, input, audio). 0 on success, -1 on failure.
int StartKit();
int EndKit();
bool KitStarted();

// Handles pending window and device events; non-zero once the window has been
// asked to close (and from then on).
int ProcessWindowMessages();

// Calls every reload hook after the picture memory was rebuilt (images the
// drawing code registered with their files), then the game's restore handler.
int RestoreAllGraphs();
void AddGraphRestoreHook(void (*hook)());
