// The end of every frame: presenting, the requested sounds, the music fades,
// input, the 16-millisecond pacing and the window messages.
#pragma once

#include <cstdint>

struct FrameTimingRecord {
    uint64_t LastFrameStamp = 0;    // µs, end of the previous frame's wait
    uint64_t LastMeasureStamp = 0;  // µs, last frame-rate measurement
    int WaitRemainder = 0;          // µs below one millisecond carried to the next frame
    int MeasureCounter = 0;         // frames since the last measurement, 0 … 19
    char FrameRateText[8] = {};     // FramesPerSecond as "%4.1f"
    float FramesPerSecond = 0.0f;
    int FrameSkip = 1;              // draw every n-th frame, 1 or 2
    int DrawInterval = 1;           // the scenes' copy of FrameSkip
    uint8_t DrawSkip = 0;           // 1: this frame is neither drawn nor presented
    uint8_t DrawSkipPrevious = 0;
};
extern FrameTimingRecord FrameTiming;

constexpr int kFrameMicros = 16000;

void InitFrameTiming();
// Measures the frame rate and, with `wait`, waits out the frame.
void UpdateFrameTiming(bool wait);
// Draws the frame rate in the bottom right corner while it is below 70.
void DrawFrameRate();
// Ends a frame; false when the window is to close (SceneSelect is then 255).
bool EndFrame(bool wait, bool present, int fadeStep);
// The scenes' draw steps decide once a frame whether to draw.
void DecideDrawSkip();
