// The bubble companion: hidden until called, it comes down to the heroine and
// opens the gear screen during play, runs its frames inside the object
// update, and gathers the best floor items once the floor is cleared.
#include "characters/char_state.h"
#include "characters/mg_object_kit.h"
#include "characters/mg_service.h"
#include "core/bgm.h"
#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/screen_blur.h"
#include "core/sound_objects.h"
#include "core/voices.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "event/message_window.h"
#include "items/gear_view.h"
#include "items/item_handle.h"
#include "items/item_lists.h"
#include "kit/graph.h"
#include "town/message_copy.h"

#include <algorithm>
#include <cmath>

using namespace mgk;

namespace {
// The record's age doubles as the companion's state, and the ranges between these values are its
// phases, so they must stay in ascending order. A wait that reaches 1000 turns into resting
// without opening the gear screen.
constexpr int kHidden = 0, kArriving = 200, kWaiting = 216, kResting = 1000, kLeaving = 1040, kLeft = 1075;
constexpr double kAbove = 2.5;
constexpr int kGatherList = 200;
constexpr int kGatherCount = 3;
// This lifetime is also the mark that the floor's items were gathered; it has to differ from the
// 65535 set at the start.
constexpr int kGatheredLifetime = 65536;

// Accepts Z and X in either order, one held while the other goes down, or both in the same frame;
// S works alone.
bool Called() {
    const bool zNow = IsButtonPressedNow(0, BTN_Z, GameInput), xNow = IsButtonPressedNow(0, BTN_X, GameInput);
    return (zNow && IsButtonHeld(0, BTN_X)) || (xNow && IsButtonHeld(0, BTN_Z)) || (zNow && xNow) ||
           IsButtonPressedNow(0, BTN_S, GameInput);
}

// The gear screen's own frames, inside this update.
void RunGearScreen() {
    DrawScreenBlur();
    // The current message window is copied before the reset, because the gear screen uses the same
    // global window; the copy is put back at the end.
    std::unique_ptr<MsgContainer> kept = CloneMessageWindow();
    ResetMessageWindow();
    StartFadeOf(BgmMasterFade, 35, 127);
    const int savedFloor = GameFloor;
    // GameFloor selects the screen while this loop runs, and dropping below kGearScreenFirst is
    // the signal to close. The real floor number must be restored afterwards.
    GameFloor = kGearScreenFirst;
    auto* view = new GearView;
    view->GearViewMerged();
    int clock = -100;
    // A false EndFrame ends the loop but doesn't skip the restoring steps below.
    if (EndFrame(true, true, 4)) {
        for (;;) {
            UpdateGearScreen(*view, &clock);
            MessageWindow.Update();
            ++clock;
            if (GameFloor < kGearScreenFirst) break;
            DrawGearScreen(*view, &clock);
            MessageWindow.Draw(true);
            if (!EndFrame(true, true, 4)) break;
        }
    }
    GetDrawScreenGraph(0, 0, 640, 480, WorkScreen);
    DestroyGearView(view);
    StartFadeOf(BgmMasterFade, 30, 255);
    RestoreMessageWindow(kept.get());
    GameFloor = savedFloor;
    SetButton20HoldTo60();
}

struct FloorItem {
    ItemSlot slot;
    int x = 0, y = 0;
};

// The best three items lying more than 5 cells from her go into the bag;
// a cell is cleared only when the bag took its item.
void GatherFloorItems(DungeonSession* s, const CharState& her) {
    static FloorItem list[kGatherList];
    int count = 0;
    const int hx = static_cast<int>(std::floor(her.x)), hy = static_cast<int>(std::floor(her.y));
    // The scan stops at 200 entries, so on a fuller floor items in later columns aren't considered
    // for the best three.
    for (int x = 0; x < kFloorGridSize && count < kGatherList; ++x) {
        for (int y = 0; y < kFloorGridSize && count < kGatherList; ++y) {
            const int code = s->floorObjects[x * kFloorGridSize + y];
            if (code < 10000) continue;
            const ItemHandle h = code - 10000;
            // Distance is counted in cell steps along both axes: 3 across and 2 down makes 5 and
            // is still too near.
            if (ItemIdOf(h) >= 10000 || std::abs(x - hx) + std::abs(y - hy) <= 5) continue;
            list[count++] = {{h, 1}, x, y};
        }
    }
    // Items of equal rank keep their scan order, lower x first and then lower y.
    std::stable_sort(list, list + count,
                     [](const FloorItem& a, const FloorItem& b) { return CompareItemsByRank(a.slot, b.slot) < 0; });
    // Just the top three are tried; when the bag refuses one, the fourth doesn't take its place.
    for (int i = 0; i < std::min(kGatherCount, count); ++i) {
        if (AddToSlotList(DungeonBag, kBagSize, list[i].slot.handle, 1) > 0)
            s->floorObjects[list[i].x * kFloorGridSize + list[i].y] = 0;
    }
}

// Clamps at the target, so a last step larger than the gap can't swing past it.
void MoveTowards(double& v, double target, double step) {
    v = v < target ? std::min(target, v + step) : std::max(target, v - step);
}
}  // namespace

void UpdateBubbleMg(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    CharState* her = HeroineOf(s);
    if (!her) return;
    // Hiding sets the age back to 0 time and again, so the zero lifetime is what limits this setup
    // to the first update.
    if (r.age == 0 && r.lifetime == 0) {
        r.lifetime = 65535;
        SoundEntry(kSndBubble, "bubble00", true);
        if (GameFloor == 1) {
            PlayGoVoice();
            r.age = kResting;
            r.x = her->x;
            r.y = her->y;
            r.z = her->z + kAbove;
            r.work1 = r.x, r.work2 = r.y, r.work3 = r.z;
        }
    }
    // Runs before the hidden phase returns, so gathering works even when she never called the
    // companion.
    if (r.lifetime != kGatheredLifetime && s->switchLock < 0) {
        r.lifetime = kGatheredLifetime;
        GatherFloorItems(s, *her);
    }
    // While hidden, the age is pinned to 0 on every update; a call jumps it to the arrival phase.
    if (r.age < kArriving) {
        r.age = kHidden;
        if (her->IsAlive() && Called()) {
            r.age = kArriving;
            // The target fields keep the starting point of the descent, which the blend below
            // needs after x, y and z have moved on.
            r.targetX = r.x = her->x - 9.0;
            r.targetY = r.y = her->y;
            r.targetZ = r.z = her->z + 15.0;
            r.work1 = r.x, r.work2 = r.y, r.work3 = r.z;
            SndEntry(kSndBubble, r.x);
        } else {
            return;
        }
    }
    if (her->state == 2000 && r.age >= kArriving && r.age < kLeaving) r.age = kLeaving;
    if (r.age < kWaiting) {
        // The weight goes from 0 at age 200 to 1 at age 215. It blends towards her current
        // position, so the companion lands above her even if she walks: at age 206 it has covered
        // 0.4 of the way.
        const double w = (r.age - kArriving) / 15.0;
        r.x = r.targetX + (her->x - r.targetX) * w;
        r.y = r.targetY + (her->y - r.targetY) * w;
        r.z = r.targetZ + (her->z + kAbove - r.targetZ) * w;
    } else if (r.age < kResting) {
        r.x += (her->x - r.x) * 0.05;
        r.y += (her->y - r.y) * 0.05;
        r.z += (her->z + kAbove - r.z) * 0.05;
        if (her->CanAct() && her->state >= -199 && her->state <= 149) {
            RunGearScreen();
            // Moving on to resting makes the screen open once per call.
            r.age = kResting;
        }
    } else if (r.age >= kLeaving) {
        MoveTowards(r.x, her->x + 10.0, 0.16);
        MoveTowards(r.y, her->y + 10.0, 0.16);
        MoveTowards(r.z, her->z + 4.0, 0.16);
        // Returns before the trail and drawing below, so nothing shows on the update that hides
        // it.
        if (r.age >= kLeft) {
            r.age = kHidden;
            return;
        }
    }
    // Sums the movement on the three axes since the last update; a slow drift up to 0.12 leaves no
    // trail.
    if (std::fabs(r.x - r.work1) + std::fabs(r.y - r.work2) + std::fabs(r.z - r.work3) > 0.12) Ef(s, r, 15, 2, 20);
    r.work1 = r.x, r.work2 = r.y, r.work3 = r.z;
    if (Drawn()) {
        EfFollow(s, r, index, 3610, 3);
        EfAt(s, 24100, 0, r.x, r.y, 50.0, 1);
    }
}
