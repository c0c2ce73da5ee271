// The floor's own objects: the power orb, the hyper-mode start, the boss
// gates and the hit sparks.
#include "characters/mg_behaviours.h"
#include "characters/mg_spell_common.h"
#include "characters/player.h"
#include "core/game_state.h"
#include "core/graphic_loading.h"
#include "core/graphic_tables.h"
#include "core/rounding.h"
#include "dungeon/floor_cells.h"
#include "dungeon/session.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace {
NamedSound PowerOrbSound{"powerorb"};

bool AnotherOrb(const DungeonSession* s, int index) {
    for (int i = 0; i < kMgCount; ++i) {
        if (i != index && s->mgs[i].type == 20000) return true;
    }
    return false;
}

void ChooseOrbGoal(DungeonSession* s, MgRecord& r) {
    for (int n = 1; n <= 20; ++n) {
        const double reach = UniformDraw() * 7.0 + 1.0 + n;
        const double a = kTwoPiMg * UniformDraw();
        r.targetX = r.x + std::cos(a) * reach;
        r.targetY = r.y + std::sin(a) * reach;
        if (!(r.targetX >= -0.5 && r.targetX <= s->width - 0.5 && r.targetY >= -0.5 && r.targetY <= s->height - 0.5))
            continue;
        if (r.work3 >= 2.0) continue;
        // Goals may lie as low as -0.5, and a plain cast would put -0.3 into cell 0 instead of
        // cell -1.
        const bool blocked = IsCellBlocked(s, static_cast<int>(std::floor(r.targetX)),
                                           static_cast<int>(std::floor(r.targetY)));
        r.work3 = blocked ? r.work3 + 1.0 : 0.0;
        break;
    }
    r.targetZ = 0.6;
    // Only now can the orb be picked up: PowerOrb starts work2 at 0, so the orb must first come
    // within 0.2 of its initial target on each axis.
    r.work2 = 1.0;
}

void PowerOrb(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    Player* h = s->player;
    if (r.age == 0) {
        if ((h && h->hyper) || AnotherOrb(s, index)) return RemoveMg(s, index);
        r.work1 = r.work2 = r.work3 = 0.0;
        r.lifetime = s->bossAlive ? 1200 : 2000;
        PlaceMapEffect(s, 3, 100, r.x, r.y, r.z, 40, 0, false);
        PowerOrbSound.Request(r.x);
    }
    const double dx = r.targetX - r.x, dy = r.targetY - r.y, dz = r.targetZ - r.z;
    if (std::fabs(dx) < 0.2 && std::fabs(dy) < 0.2 && std::fabs(dz) < 0.2) {
        ChooseOrbGoal(s, r);
    } else {
        // The orb covers 2.1% of the remaining distance per update, 0.21 from 10 cells away but
        // 0.021 from one cell. It slows as it comes near, which is why arrival is judged by a 0.2
        // margin.
        r.x += std::min(0.021 * dx, 0.8);
        r.y += std::min(0.021 * dy, 0.8);
        r.z += std::min(0.021 * dz, 0.8);
    }
    if (r.work2 >= 1.0 && h && s->characters[0] == h &&
        std::fabs(h->y - r.y) + std::fabs(h->x - r.x) + 0.4 * std::fabs(h->z - r.z) < 0.8 && h->CanAct()) {
        // The new object is made from the orb's index, so the orb is removed afterwards. Owner
        // code 0 has to be set here, because HyperStart grants the mode only with it.
        const int n = SpawnMgAtMg(s, index, 20001, r.x, r.y, r.z, h->x, h->y, h->z);
        s->focusedMg = static_cast<int16_t>(n);
        if (MgRecord* start = MgAt(s, n)) start->ownerCode = 0;
        return RemoveMg(s, index);
    }
    if (DrawnFrame()) PlaceMapEffect(s, 2, 200000, r.x, r.y, r.z, 8, 1, false);
    if (r.age % 4 == 0) PlaceMapEffect(s, 2, 200001, r.x, r.y, r.z, 55, 1, false);
    if (r.age % 16 == 0 || (r.age % 4 == 0 && r.age < 30)) PlaceMapEffect(s, 2, 306, r.x, r.y, r.z, 10, 4, false);
}

void LoadCutin(int& handle, const char* pattern) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, static_cast<int>(NOWCHARACTER));
    LoadGraphicEntry(handle, name);
}

void HyperStart(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    Player* h = s->player;
    if (r.age == 0) {
        // Clearing must come before the effects placed below, or it would wipe them out too.
        ClearMapEffects(s, true);
        for (int i = 0; i < kMgCount; ++i) {
            if (s->mgs[i].type == 20000) RemoveMg(s, i);
        }
        r.lifetime = 50;
        PlaceMapEffect(s, 3, 3000, 200.0, 0.0, 0.0, 2, 0, false);
        if (h) {
            PlaceMapEffect(s, 3, 3500, h->x, h->y, h->z, 50, 0, false);
            PlaceMapEffect(s, 3, 3501, h->x, h->y, h->z, 2, 0, false);
        }
        // Her cut-in band: speed lines, the band from frame 10, the face
        // picture (loaded on age 24) sliding in at its end.
        PlaceMapEffect(s, 3, 3506, 0.0, 0.0, 0.0, 0, 0, false);
        LoadCutin(CutinWImage, "F_face\\%d_cutin_w.jpg");
    }
    if (r.age == 24) LoadCutin(CutinImage, "F_face\\%d_cutin.png");
    // With a lifetime of 50 this is the last frame before the object ends. The mode starts here
    // and not at the pick-up, so an object removed earlier grants nothing.
    if (r.age == 49 && r.ownerCode == 0 && h && s->characters[0] == h) {
        h->hyper = 1;
        h->HyperCounter = 0;
    }
}

void BossGate(DungeonSession* s, int index, const MgOwner& owner) {
    MgRecord& r = s->mgs[index];
    // age returns to 0 again and again while the gate waits, so it cannot tell a new gate by
    // itself. A gate already set up is known by work1 of 0 or more together with the lifetime 400.
    if (r.age == 0 && !(r.work1 >= 0.0 && r.lifetime == 400)) {
        if (owner.index != 0) {
            r.lifetime = 1;
            return;
        }
        r.lifetime = 400;
        r.work1 = 0.0;
        r.z = 1.9;
    }
    if (owner.index != 0) return;
    if (s->switchLock > 0) {
        r.age = 0;
        return;
    }
    // While waiting, the gate looks for the heroine every 20 frames and resets its age, so it
    // never reaches its lifetime. Once she is within 6 cells, counted as |dx| + |dy|, work1
    // becomes 1 and the ages 70 and 200 below count from that moment.
    if (r.work1 == 0.0) {
        if (r.age % 20 != 0) return;
        r.age = 0;
        const Player* h = s->player;
        if (h && std::fabs(h->x - r.x) + std::fabs(h->y - r.y) < 6.0) {
            r.work1 = 1.0;
            PlaceMapEffect(s, 1, 200101, r.x, r.y, r.z, 8, 38, false);
        }
        PlaceMapEffect(s, 1, 200101, r.x, r.y, r.z, 4, 0, false);
        return;
    }
    if (r.age == 70) PlaceMapEffect(s, 2, 200102, r.x, r.y, r.z, 100, 0, false);
    if (r.age != 200) return;
    const int cx = TimingValue(std::floor(r.x)), cy = TimingValue(std::floor(r.y));
    // Covers a 5 by 5 square without its four corners and its centre, at most 20 cells. Cells that
    // are blocked keep their code; the centre is written afterwards without that test.
    for (int j = -2; j <= 2; ++j) {
        for (int i = -2; i <= 2; ++i) {
            const int ring = std::max(std::abs(i), std::abs(j));
            if (ring == 0 || (std::abs(i) == 2 && std::abs(j) == 2)) continue;
            if (IsCellBlocked(s, cx + i, cy + j)) continue;
            SetFloorCell(s, cx + i, cy + j, ring == 1 ? 101 : 102);
        }
    }
    SetFloorCell(s, cx, cy, r.type == 20011 ? 122 : 121);
    PlaceMapEffect(s, 2, 3020, 0.0, 2.0, 30.0, 40, 0, false);
    PlaceMapEffect(s, 2, 200103, r.x, r.y, r.z, 90, 0, false);
    PlaceMapEffect(s, 2, 200104, r.x, r.y, r.z, 60, 11, false);
    PlaceMapEffect(s, 2, 200104, r.x, r.y, r.z, 60, 14, false);
    PlaceMapEffect(s, 2, 200105, r.x, r.y, r.z, 40, 19, false);
}

void HitSpark(DungeonSession* s, int index, const MgOwner& owner) {
    MgRecord& r = s->mgs[index];
    // The position fields are parameters here: y is the delay in frames and x the spread. The
    // spark itself appears at the victim, in the single update where age equals the delay.
    const int delay = TimingValue(r.y);
    if (r.age == 0) r.lifetime = delay + 14;
    if (r.age != delay || !owner.character) return;
    const CharState& victim = *owner.character;
    r.targetZ = std::fabs(r.targetZ) + 0.21;
    const double spread = r.x;
    if (spread > 0.0) {
        const int rr = RandomTableAt(PlayFrame);
        r.targetX += PositiveMod(rr, 133) / 133.0 * 2 * spread - spread;
        r.targetZ += PositiveMod(rr, 151) / 151.0 * 0.7 * spread - 0.25 * spread;
    }
    r.work1 = kTwoPiMg * r.targetX;
    // The 2.25 under the root keeps the elevation below an eighth of a turn however large targetZ
    // gets; 0.21 gives about 0.14 radians.
    r.work2 = std::atan2(r.targetZ, std::sqrt(r.targetZ * r.targetZ + 2.25));
    PlaceMapEffect(s, 2, 709, victim.x, victim.y, victim.z, index, 0, false);
}
}  // namespace

void UpdatePowerOrbMg(DungeonSession* s, int index, const MgOwner& owner) {
    const int type = s->mgs[index].type;
    if (type == 20000) return PowerOrb(s, index);
    if (type == 20001) return HyperStart(s, index);
    if (type == 20010 || type == 20011) return BossGate(s, index, owner);
    if (type >= 20020 && type <= 20026) HitSpark(s, index, owner);
}
