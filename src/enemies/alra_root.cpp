// The Alra root's data and behaviour: orders, travel, stabs and holds.
#include "enemies/alra_root.h"

#include "characters/player.h"
#include "core/angle.h"
#include "core/graphic_tables.h"
#include "core/random.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "enemies/alra.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kPairHalf = 0.497;  // half the distance between a seizing pair
constexpr double kMaxTravel = 5.5;
constexpr double kNearParent = 4.1;
constexpr double kDragStep = 0.012;
constexpr int kSpearType = 10501;

void Trail(DungeonSession* s, double x, double y) { PlaceMapEffect(s, 0, 217, x, y, 290.0, 15, 0, true); }
}  // namespace

EDB_AlraRoot::EDB_AlraRoot(int id, LOADDRAWER* progress) : EnemyDB(id) {
    LoadEnemyFile(id);
    if (id % 40 == 0)
        LoadKindImages(AlraImages + kAlraRootImage, 0,
                       {{"N\\alra%02d\\root_%04d.png", 0, 4},
                        {"N\\alra%02d\\spear.png", 0, 1},
                        {"N\\alra%02d\\stem_%04d.png", 0, 12}},
                       progress);
}

Enemy* EDB_AlraRoot::CreateEnemy(DungeonSession*, int slot) { return CreateKindEnemy<ENK_AlraRoot>(this, slot); }

EnemyDB* MakeAlraRootDb(int id, LOADDRAWER* progress) {
    if (id != kAlraRootId) return nullptr;
    return MakeKindDb<EDB_AlraRoot>(id, progress);
}

bool ENK_AlraRoot::SpawnSetup(DungeonSession*, LOADDRAWER*) {
    z = 0.0;
    ParentSlot = -1;
    HoldTimer = -1;
    radius = 0.0;
    state = 0;
    hyper = 1;
    return true;
}

// Runs once per order: an order state ends in 1, and the increment below moves it on, such as 2001
// to 2002, so the next step travels instead. It fixes goal, heading, distance and duration
// together, since Travel reads only the stored values.
void ENK_AlraRoot::TakeOrder() {
    const int k = Side();
    const double ax = GetAimX(0.0), ay = GetAimY(0.0);
    double px = ax, py = ay;
    if (state == 2001 || state == 2011) {
        kindValue1 = 40;
        // The pair lands either side of the aim point: side 0 at ax - 0.497, side 1 at ax + 0.497.
        // The fixed 40 frames give both the same travel time.
        px = ax - kPairHalf * TableCos(k * kPi);
    } else {
        kindValue1 = 30 + static_cast<int>(NextRandom() % 160);
        if (state != 1001) {
            // The state sets how wide the ring around the aim point is: 111 gives g = 1 and d =
            // 1.05, 141 gives g = 4 and d = 3.4. State 1001 skips this and goes straight for the
            // point.
            const int g = (state - 100) / 10;
            const double d = (0.45 + (g >= 4 ? 0.25 : 0.0)) * g + 0.6;
            const double e = kTwoPi * (NextRandom() % 10000) / 10000.0;
            px = ax + d * TableCos(e);
            py = ay + d * TableSin(e);
        }
    }
    knockDirection = std::atan2(py - y, px - x);
    facing = knockDirection / kTwoPi;
    knockLift = std::min(std::hypot(px - x, py - y), kMaxTravel);
    actionTimer = 0;
    kindValue2 = static_cast<int>(NextRandom() % 60);
    ++state;
    actionCode = 0;
    HoldTimer = -1;
}

void ENK_AlraRoot::Travel(DungeonSession* session) {
    const double a = kindValue1, t = actionTimer;
    // The speed follows half a sine wave whose sum over the trip is about knockLift: with a = 40
    // and a length of 2 it starts at 0, peaks near 0.079 at t = 20 and fades again. TakeOrder
    // makes a at least 30, so the division holds.
    const double step = kPi * knockLift / (2.0 * a) * TableSin(kPi * t / a);
    x += step * TableCos(knockDirection);
    y += step * TableSin(knockDirection);
    if ((state == 2002 || state == 2012) && actionTimer % 8 == 0) Trail(session, x, y);
}

void ENK_AlraRoot::Stab(DungeonSession* session, int s) {
    if (s == 0) actionCode = 0x1000;
    if (s == 15) {
        SpawnOwnedMg(session, kSpearType, id, true, 73.0 * GetAttackFactor(), x, y, 0.75, x, y, 3.0);
        actionCode = 0x2000;
        Trail(session, x, y);
        RequestKindSoundNear(kAlraOpenStemSound, x, y);
    }
    if (s == 43) actionCode = 0x3000;
    if (s == 51) {
        state = 101;
        actionCode = 0;
    }
}

// The heading is taken from fromX, the point between the pair, so she rather than the root is
// steered to the parent. Both roots use the same point and step, which keeps their spacing.
void ENK_AlraRoot::DragTowardParent(double fromX) {
    const double a = std::atan2(parent->y - y, parent->x - fromX);
    x += kDragStep * TableCos(a);
    y += kDragStep * TableSin(a);
}

void ENK_AlraRoot::Seize(DungeonSession* session, int s) {
    const int k = Side();
    const double xg = x + kPairHalf * TableCos(k * kPi);
    LinkEnemy& group = *parent->links;
    if (s == 0) actionCode = 0x1000;
    if (s == 15) {
        actionCode = k * 0x10000 + 0x5000;
        RequestKindSoundNear(kAlraOpenStemSound, x, y);
        Trail(session, x, y);
    }
    if (s == 37) SpawnOwnedMg(session, kSpearType, id, true, 33.0 * GetAttackFactor(), xg, y, 0.75, xg, y, 1.6);
    facing = 0.5 * k;
    // The root with a victim becomes the holder, provided nobody is held yet. Clearing lastVictim
    // even after a failed grab also stops Behave from playing the hit sound for it.
    if (lastVictim && !GetGrabbedCharacter(session, nullptr)) {
        if (lastVictim->BeGrabbed(session, this, 170, 0x21000, false)) {
            HoldTimer = 2;
            if (std::hypot(parent->x - x, parent->y - y) < kNearParent || lastVictim->hp <= 0) {
                group.counter = kGrabStageNear;
                actionCode = k * 0x10000 + 0x7000;
            } else {
                group.counter = kGrabStageFar;
                actionCode = k * 0x10000 + 0x6000;
            }
            RequestPoolSound("hitpress", x);
        }
        lastVictim = nullptr;
    }
    if (HoldTimer > 0) {
        CharState* h = GetGrabbedCharacter(session, nullptr);
        int bite = 0;
        if (HoldTimer % 39 == 0) {
            bite = group.counter == kGrabStageFar ? 18 : 0;
            // The random skip of 0 to 9 makes the gap between bites vary from 30 to 39 steps.
            HoldTimer += static_cast<int>(NextRandom() % 10);
            RequestPoolSound("hitpress", x);
            PlaceMapEffect(session, 3, 3002, 20.0, 0.0, 0.0, 4, 0, false);
            PlaceMapEffect(session, 3, 3010, 6.0, 6.0, 0.0, 5, 0, false);
            PlaceMapEffect(session, 3, 3010, 2.0, 2.0, 0.0, 30, 0, false);
        }
        shakeX = static_cast<int8_t>(static_cast<int>(NextRandom() % 5) - 2);
        shakeY = static_cast<int8_t>(static_cast<int>(NextRandom() % 5) - 2);
        ++HoldTimer;
        // When the placing fails the hold is over: a zero timer ends this branch and the freed
        // counter lets the partner stop too.
        if (!PlaceCharacterAround(session, h, this, kPairHalf, 0.0, 0.75, bite, 0x21001, nullptr)) {
            shakeX = shakeY = 0;
            HoldTimer = 0;
            group.counter = kGrabStageFree;
        } else {
            if (group.counter == kGrabStageNear) DragTowardParent(xg);
            const double c = std::clamp(HoldTimer / 25.0, 0.0, 1.0);
            // She is lifted by up to 11 over 25 steps, plus a bounce of up to 13.5. The period
            // 53.335 is the one Draw stretches the shaft with, so the two move together. The
            // result is clamped because shakeY is cast to eight bits.
            const double lift = h->shakeY - 11.0 * std::sin(c * kPi / 2.0) -
                                13.5 * std::fabs(std::cos(kTwoPi * HoldTimer / 53.335));
            h->shakeY = static_cast<int8_t>(std::clamp(std::trunc(lift), -128.0, 127.0));
            session->SwapCharactersInCell(this, h);
        }
        return;
    }
    const int pose = k * 0x10000 + (group.counter == kGrabStageFar ? 0x6000 : 0x7000);
    if (group.counter == kGrabStageFar || group.counter == kGrabStageNear) {
        // The partner switches pose only when outside its band, so the frame count in the low bits
        // keeps running. Its timer counts down from -1, and Draw takes the absolute value.
        if (actionCode < pose || actionCode > pose + 0xFFF) actionCode = pose;
        --HoldTimer;
        if (group.counter == kGrabStageNear) DragTowardParent(xg);
    } else if (s >= 61) {
        state = 101;
        HoldTimer = -1;
        actionCode = 0;
    }
}

bool ENK_AlraRoot::Behave(DungeonSession* session) {
    if (parent && ParentSlot == -1) ParentSlot = parent->id;
    // A root cannot outlast its parent: Seize and the drag read through it, so the step ends here
    // when it or its links are gone.
    if (!parent || !parent->links || parent->id == -1) {
        hp = kDefeatedHp;
        return true;
    }
    if (state < 0) {
        lastVictim = nullptr;
        return false;
    }
    if (InKnockbackBand(actionCode)) AcquireTarget(session, true);
    if (actionTimer == 0) actionCode = 0;
    if (state == 101) return false;
    // 101 also ends in 1, so these waiting states must leave before the order test below.
    if (state < 110) {
        lastVictim = nullptr;
        return false;
    }
    if (state % 10 == 1) TakeOrder();
    if (actionTimer < kindValue1) Travel(session);
    else if (state < 1100) Stab(session, actionTimer - kindValue1);
    else if (state == 2002 || state == 2012) Seize(session, actionTimer - kindValue1);
    if (lastVictim) {
        lastVictim = nullptr;
        RequestKindSoundNear(kAlraHitSpearSound, x, y);
    }
    if (kindValue2 != 0 && --kindValue2 == 0) RequestKindSoundNear(kAlraBreathSound, x, y);
    lastVictim = nullptr;
    return false;
}
