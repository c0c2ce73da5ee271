// The opening of a new game: the title's last frame blurs behind a black band
// along which the heroine runs in, stops and calls out.
#include "characters/character_sprite.h"
#include "core/angle.h"
#include "core/frame_timing.h"
#include "core/graphic_tables.h"
#include "core/player_sprites.h"
#include "core/screen_blur.h"
#include "core/voices.h"
#include "dungeon/loading_views.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/graph.h"

#include <algorithm>
#include <numbers>

namespace {
constexpr int kBlendNone = 0, kBlendAlpha = 1;
constexpr int kBandOpened = 35;   // the band is open and the run-in starts
constexpr int kRunLength = 115;   // counts from x 660 to 152
constexpr int kPoseAt = kBandOpened + kRunLength;
constexpr int kSpriteWait = 50;   // the count held while the sprites load
// Takes the counter's place once that is negative; lying past kPoseAt, it makes Draw show the
// finished scene while the alpha falls.
constexpr int kFadingTime = 8000;
}  // namespace

LOADVIEW4::LOADVIEW4() : drawSprite(&DrawCharacterSprite) { counter = kLoadViewIdle; }

LOADVIEW4::~LOADVIEW4() {
    if (captionImage != -1) DeleteGraphHandle(captionImage);
    captionImage = -1;
}

void LOADVIEW4::Start(int hero, int) {
    counter = 0;
    spritesReady = 0;
    heroine = hero;
    animCode = kRunCode;
    animCode2 = 0;
    GetDrawScreenGraph(0, 0, 640, 480, WorkScreen, 1);
    DrawBlurredImage(WorkScreenAlpha, WorkScreen);
    captionImage = LoadGraphFile("graphic\\O_load\\4_lets.png");
    // A result other than 2 leaves the flag at 0, and Draw then keeps pulling the counter back to
    // kSpriteWait until the flag is set.
    spritesReady = LoadPlayerSpritesLite(heroine, this) == 2 ? 1 : 0;
}

void LOADVIEW4::End() { counter = -1; }

bool LOADVIEW4::Step() { return RunLoadViewFrame(*this, counter >= 0, false, [this] { Draw(); }); }

void LOADVIEW4::Draw() {
    int t = kFadingTime;
    if (counter >= 0) {
        // At the held count of 50 the band is already open and the heroine waits at x = 660 - 15 /
        // 115 * 508, about 594.
        if (spritesReady == 0 && counter >= kSpriteWait) counter = kSpriteWait;
        t = counter;
    }
    // A negative counter lowers the alpha: -1 gives 39 * 255 / 40 = 248, -20 gives 127 and -40
    // gives 0.
    const int a = counter >= 0 ? 255 : (counter + 40) * 255 / 40;
    if (t < kBandOpened) {
        const double v = t / static_cast<double>(kBandOpened);
        DrawGraphAt(0, 0, WorkScreen, 0);
        SetBlendMode(kBlendAlpha, static_cast<int>(v * 255));
        DrawGraphAt(0, 0, WorkScreenAlpha, 0);
        SetBlendMode(kBlendNone, 255);
        // A quarter sine opens the band about y 226: at t = 7, v is 0.2 and s about 19, so it
        // spans 206 to 245. As v nears 1 it meets the fixed band of the other branch, 164 to 288,
        // without a jump.
        const double s = 62 * TableSin(std::numbers::pi / 2 * std::clamp(v, 0.0, 1.0));
        DrawRectShape(0, static_cast<int>(226 - s), 640, static_cast<int>(226 + s), 0, 1);
    } else {
        SetBlendMode(kBlendAlpha, a);
        DrawGraphAt(0, 0, WorkScreenAlpha, 0);
        DrawRectShape(0, 164, 640, 288, 0, 1);
        double x = 152;
        if (t < kPoseAt) {
            x = 660 - (t - kBandOpened) / static_cast<double>(kRunLength) * 508;
        } else {
            // A code outside the pose's range means the pose has not begun, so the voice plays as
            // the code is set and later frames merely advance it.
            if (animCode < kPoseCode || animCode >= kPoseCode + 4096) {
                PlayLetsVoice(heroine);
                animCode = kPoseCode;
            }
            DrawGraphStretched(208, 185, 426, 247, captionImage, 0);
        }
        drawSprite(heroine, nullptr, nullptr, &animCode, &animCode2, 0, a, 0, nullptr, x, 257, 1.0);
        animCode += FrameTiming.DrawInterval;
    }
    SetBlendMode(kBlendNone, 255);
}
