// The preview marks of the magic shop's services: the gain of the last
// material rising from where its icon landed, and "ＭＡＸ！！" beside the
// after row once the result takes no more.
#include "town/magic_services.h"

#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "kit/blend.h"
#include "kit/draw_state.h"
#include "kit/font.h"
#include "kit/frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {
// Draws the text that floats up after a material is attached and the mark for a result that is
// full. DrawPreviewMarks is the way in: it hands t to DrawRisingText, which draws nothing outside
// its 55 frames, then adds DrawMaxMark, which moves by SceneFrameCount and so keeps going when t
// has run out. Both change the blend mode, so the plain one is set again at the end.
constexpr int kRiseFrames = 55;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A wave can leave the byte range: 190 + 100 is 290 and is held to 255.
int Channel(double v) { return static_cast<int>(std::clamp(v, 0.0, 255.0)); }

void DrawRisingText(PreviewText kind, double gain, int t, double bx, double by) {
    if (kind == PreviewText::None || t < 0 || t >= kRiseFrames) return;
    const int x = static_cast<int>(std::trunc(bx - 30.0));
    // The text climbs 6 pixels by t = 11 and 29 by t = 54.
    const int y = static_cast<int>(std::trunc(by - 15.0 - std::floor(30.0 * t / kRiseFrames)));
    // Held to 255 by the kit: solid for 34 frames, then fading.
    const int strength = static_cast<int>(std::trunc((1.0 - static_cast<double>(t) / kRiseFrames) * 650.0));
    char text[32];
    uint32_t colour = 0;
    int mode = kit::kBlendAdd;
    switch (kind) {
    case PreviewText::Gain: {
        std::snprintf(text, sizeof text, "+%1.2f", gain);
        // Switches between dim and bright every 4 frames.
        const int c = t % 8 < 4 ? 155 : 255;
        colour = PackColor(c, c, 255);
        break;
    }
    case PreviewText::LevelUp: {
        std::snprintf(text, sizeof text, "Level up!");
        // Green steps through 20, 96 and 173, two frames each.
        const int q = (t / 2) % 3;
        colour = PackColor(20 + 10 * q, 20 + 230 * q / 3, 255);
        break;
    }
    default:
        std::snprintf(text, sizeof text, "no use...");
        colour = PackColor(230, 20 + (t % 30) * 40 / 30, 70);
        mode = kit::kBlendAlpha;
        break;
    }
    SetBlendMode(mode, strength);
    DrawStringScaledWithFont(x, y, 2.0, 2.0, text, colour, MenuFont, 0, 0);
}

void DrawMaxMark(double ax, double ay) {
    const double s = SceneFrameCount;
    SetBlendMode(kit::kBlendNone, 255);
    // The periods 73, 103 and 131 share no factor, so the mix of colours takes long to repeat.
    const uint32_t colour = PackColor(Channel(190.0 + 100.0 * TableCos(kTwoPi * s / 73.0)),
                                      Channel(150.0 + 100.0 * TableCos(kTwoPi * s / 103.0)),
                                      Channel(80.0 + 70.0 * TableCos(kTwoPi * s / 131.0)));
    const int x = static_cast<int>(std::trunc(ax + 205.0));
    const int y = static_cast<int>(std::trunc(ay + 15.0 + 4.0 * TableCos(kTwoPi * s / 60.0)));
    DrawStringScaledWithFont(x, y, 2.0, 2.0, "ＭＡＸ！！", colour, SmallFont, 0, 0);
}
}  // namespace

void DrawPreviewMarks(PreviewText kind, double gain, bool maxed, int t, double ax, double ay, double bx, double by) {
    DrawRisingText(kind, gain, t, bx, by);
    if (maxed) DrawMaxMark(ax, ay);
    SetBlendMode(kit::kBlendNone, 255);
}
