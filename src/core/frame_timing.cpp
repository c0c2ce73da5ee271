/*
 * Closes a frame and keeps the pace: EndFrame draws the overlays and presents, serves sounds,
 * fades and input, then has UpdateFrameTiming measure and wait before the window messages are
 * handled. FrameTiming carries the state from frame to frame. Its MeasureCounter serves both the
 * rate measurement and DecideDrawSkip.
 */
#include "core/frame_timing.h"

#include "core/bgm.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/sound_objects.h"
#include "core/system_state.h"
#include "kit/font.h"
#include "kit/frame.h"
#include "kit/system.h"
#include "kit/timing.h"
#include "town/saved_notice.h"

#include <cstdio>
#include <cstring>

FrameTimingRecord FrameTiming;

void InitFrameTiming() { FrameTiming = FrameTimingRecord{}; }

void UpdateFrameTiming(bool wait) {
    auto& t = FrameTiming;
    if (++t.MeasureCounter >= 20) {
        const uint64_t now = GetTickMicros(0);
        // A zero interval (a clock that did not move) gives no new figure.
        if (now > t.LastMeasureStamp) {
            // Twenty frames in microseconds: an interval of 320000 gives 62.5.
            t.FramesPerSecond = static_cast<float>(20000000.0 / static_cast<double>(now - t.LastMeasureStamp));
            std::snprintf(t.FrameRateText, sizeof t.FrameRateText, "%4.1f", static_cast<double>(t.FramesPerSecond));
        }
        t.LastMeasureStamp = now;
        t.MeasureCounter = 0;
    }
    if (wait) {
        // Time left of this frame, counted from the end of the last wait. With 9300 µs used and no
        // remainder, d is 6700: 6 ms are waited and 700 µs carried over.
        const int64_t d = static_cast<int64_t>(t.LastFrameStamp) - static_cast<int64_t>(GetTickMicros(0)) +
                          t.WaitRemainder + kFrameMicros;
        if (d > 0) {
            const int ms = static_cast<int>(d / 1000);
            WaitWithMessages(ms);
            t.WaitRemainder = static_cast<int>(d - static_cast<int64_t>(ms) * 1000);
        } else {
            // A late frame drops its debt, so the following frames are not shortened to catch up.
            t.WaitRemainder = 0;
        }
    }
    t.DrawSkipPrevious = t.DrawSkip;
    t.LastFrameStamp = GetTickMicros(0);
}

void DrawFrameRate() {
    // Before the first measurement the rate is 0 and passes this test, but the text is still empty
    // and nothing is drawn.
    if (!(FrameTiming.FramesPerSecond < 70.0f)) return;
    int x = 616;
    const char* text = FrameTiming.FrameRateText;
    for (size_t i = 0; i < sizeof FrameTiming.FrameRateText && text[i] != '\0'; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            const char digit[2] = {c, '\0'};
            DrawStringToHandle(x, 468, digit, StandardColours.White, SmallFont);
            x += 6;
        } else if (c == '.') {
            DrawStringToHandle(x, 468, ".", StandardColours.White, SmallFont);
            x += 4;
        }
    }
}

void DecideDrawSkip() {
    auto& t = FrameTiming;
    t.DrawInterval = t.FrameSkip;
    // With FrameSkip 2 the odd counts are skipped; the counter's wrap from 19 to 0 keeps the
    // alternation.
    t.DrawSkip = t.FrameSkip > 1 ? (t.MeasureCounter % t.FrameSkip != 0) : 0;
}

bool EndFrame(bool wait, bool present, int fadeStep) {
    if (present) {
        if (SavedNoticeTimer >= 0 && SavedNoticeTimer < 120) DrawSavedNotice(SavedNoticeTimer);
        DrawDebugLogValues();
        DrawFrameRate();
        PresentBackBuffer();
    }
    PlayRequestedSounds(fadeStep);
    if (fadeStep != 0) StepBgmFades(fadeStep);
    UpdateInput(GameInput);
    UpdateFrameTiming(wait);
    if (ProcessWindowMessages() != 0) {
        SceneSelect = static_cast<int8_t>(255);
        return false;
    }
    ++SceneFrameCount;
    return true;
}
