// The timed barrage and the rainbow strikes it sends from the sky.
#include "characters/bosses.h"
#include "characters/char_state.h"
#include "characters/enemy.h"
#include "characters/mg_items.h"
#include "characters/mg_object_kit.h"
#include "core/game_state.h"
#include "core/random.h"
#include "dungeon/field_view.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"

#include <cmath>
#include <cstdint>

using namespace mgk;

namespace {
// Runs a long countdown followed by a rain of bolts, and resolves each bolt. UpdateItemBarrageMg
// counts 1200 frames, then every fifth frame spawns bolts of type 5070 around the heroine and at
// one living enemy, and ends with a bolt on each living enemy. UpdateRainbowStrikeMg settles such
// a bolt entirely at age 0, tracing its path from start to target and hitting the first enemy met.
// The two are linked only by the spawned records, whose start and target points define the path.
constexpr int kFirstEnemy = 10;
constexpr int kCountdown = 1200;

// Whether hits on this enemy go to a boss (the boss itself, or a part whose
// losses are passed on to a boss parent).
bool FeedsBoss(const DungeonSession* s, const Enemy& e) {
    if (FindBossSlot(s, e.id) >= 0) return true;
    const Enemy* parent = e.parent;
    // A part counts only if its boss parent lists it with a lastHp of 0 or more; having a boss as
    // parent is not enough.
    if (!parent || FindBossSlot(s, parent->id) < 0 || !parent->links) return false;
    for (int i = 0; i < parent->links->entryCount; ++i) {
        const LinkEntry& link = parent->links->entries[i];
        if (link.part == &e) return link.lastHp >= 0;
    }
    return false;
}

CharState* NthLivingEnemy(DungeonSession* s, int n) {
    int living = 0;
    for (int i = kFirstEnemy; i < kSessionCharacterCount; ++i) living += s->characters[i] && s->characters[i]->IsAlive();
    if (living == 0) return nullptr;
    // Wraps n over the living: with three alive, 7 becomes 1 and picks the second in slot order.
    // The return above keeps this from dividing by zero.
    n %= living;
    for (int i = kFirstEnemy; i < kSessionCharacterCount; ++i) {
        CharState* c = s->characters[i];
        if (c && c->IsAlive() && n-- == 0) return c;
    }
    return nullptr;
}

struct Slant {
    double k, a;
};
// Gives a horizontal lean of 1 to just under 4 cells and its angle, both from one number. The
// unsigned type keeps the remainders from going negative.
Slant SlantOf(uint32_t r) { return {1.0 + (r % 412) / 412.0 * 3.0, (r % 434) / 434.0 * kTwoPi}; }

void BoltAtEnemy(DungeonSession* s, int index, const CharState& e) {
    const Slant sl = SlantOf(static_cast<uint32_t>(RandomTable[SceneFrameCount & 127]));
    const double h = e.z;
    const double cx = sl.k * std::cos(sl.a), cy = sl.k * std::sin(sl.a);
    // The bolt's line must pass through the enemy at its height. At 24 or above it starts on the
    // enemy, and at 0 or below it ends there. Between, the lean is split: at height 6 it starts
    // 0.75 of the lean to one side and lands 0.25 to the other, crossing the enemy after three
    // quarters of the fall.
    if (h >= 24.0) SpawnMgAtMg(s, index, 5070, e.x, e.y, e.z, e.x + cx, e.y + cy, 0.0);
    else if (h <= 0.0) SpawnMgAtMg(s, index, 5070, e.x + cx, e.y + cy, 24.0, e.x, e.y, e.z);
    else
        SpawnMgAtMg(s, index, 5070, e.x + cx * (1.0 - h / 24.0), e.y + cy * (1.0 - h / 24.0), 24.0,
                    e.x - cx * (h / 24.0), e.y - cy * (h / 24.0), 0.0);
}
}  // namespace

void UpdateItemBarrageMg(DungeonSession* s, int index, const MgOwner&) {
    MgRecord& r = s->mgs[index];
    const CharState* her = HeroineOf(s);
    if (r.age == 0) {
        SoundEntry(kSndArcanciel, "Narcanciel", true);
        SoundEntry(kSndArcancielCount, "Narcanciel_cnt", true);
        // Leaves 380 frames after the countdown, which makes 76 waves, one every five frames.
        r.lifetime = 1580;
    }
    if (r.age < kCountdown) {
        if (r.age % 60 == 0) {
            // Shows 20 at age 0, 19 at 60 and 1 at 1140; the 0 comes from the other branch at
            // 1200, without the count sound.
            EfAt(s, 3550, 3, 320.0, 240.0, 0.0, 20 - r.age / 60);
            SndEntry(kSndArcancielCount, kNoPos);
        }
        if (r.age >= 401 && Drawn()) EfAt(s, 3551, 3, 320.0, 240.0, 0.0, r.age - 400);
    } else {
        const int i = r.age - kCountdown;
        if (i == 0) EfAt(s, 3550, 3, 320.0, 240.0, 0.0, 0);
        // Without a heroine the whole wave is skipped, including the bolt at an enemy.
        if (i % 5 == 0 && her) {
            const int q = RandomTable[SceneFrameCount & 127];
            EfAt(s, 1200 + q % 7, 3, her->x + ((q % 237) / 237.0 - 0.5) * 9.0,
                 her->y + ((q % 201) / 201.0 - 0.5) * 9.0, 1.0, 30, 0, true);
            for (int b = 0; b < 2; ++b) {
                const uint32_t d = NextRandom();
                // Bolts start within 12.5 cells of her on each axis, and their lean comes from the
                // same draw.
                const double px = her->x + (static_cast<double>(d % 337) / 337.0 - 0.5) * 25.0;
                const double py = her->y + (static_cast<double>(d % 387) / 387.0 - 0.5) * 25.0;
                const Slant sl = SlantOf(d);
                SpawnMgAtMg(s, index, 5070, px, py, 24.0, px + sl.k * std::cos(sl.a), py + sl.k * std::sin(sl.a),
                            0.0);
            }
            // i / 5 is the wave number, so successive waves go round the living enemies in slot
            // order.
            if (const CharState* e = NthLivingEnemy(s, i / 5)) BoltAtEnemy(s, index, *e);
        }
        if (i % 12 == 0) {
            EfAt(s, 3000, 3, 100.0, 0.0, 0.0, 1, 0, true);
            EfAt(s, 3010, 3, 10.0, 10.0, 0.0, 4, 0, true);
            EfAt(s, 3020, 3, 0.0, 50.0, 1.0, 10, 0, true);
        }
    }
    if (r.age == r.lifetime - 1) {
        for (int k = kFirstEnemy; k < kSessionCharacterCount; ++k) {
            const CharState* c = s->characters[k];
            // The last bolts fall straight down from 24 and do not need the heroine. Their power
            // of 10 makes a blow of 4900 in UpdateRainbowStrikeMg.
            if (c && c->IsAlive()) SpawnMg(s, 5070, r.ownerCode, 10.0, c->x, c->y, 24.0, c->x, c->y, c->z);
        }
    }
}

void UpdateRainbowStrikeMg(DungeonSession* s, int index) {
    MgRecord& r = s->mgs[index];
    if (r.age != 0) return;
    r.lifetime = 60;
    double px = r.x, py = r.y, pz = r.z;
    const double dx = (r.targetX - r.x) / 10.0, dy = (r.targetY - r.y) / 10.0, dz = (r.targetZ - r.z) / 10.0;
    int result = kMoveFree;
    // Ten moves of a tenth each reach the target, and the eleventh moves by nothing to test the
    // end point itself. The first contact of any kind ends the trace.
    for (int step = 0; step < 11 && result == kMoveFree; ++step) {
        const bool last = step == 10;
        result = MoveAndCollide(s, r.ownerCode, index, px, py, pz, true, false, true, 4.0, last ? 0.0 : dx,
                                last ? 0.0 : dy, last ? 0.0 : dz, 0.4);
    }
    // Walls and slots below 10 take no damage here, though the bolt still shows its effect at the
    // target.
    if (result >= kFirstEnemy && result < kSessionCharacterCount) {
        if (auto* e = dynamic_cast<Enemy*>(s->characters[result])) {
            double f = 1.0;
            // Bosses and the parts that feed them are still struck, but with a power of 0. For
            // other enemies dropChoice is set before the hit, so it is in place if the blow kills.
            if (FeedsBoss(s, *e)) f = 0.0;
            else e->dropChoice = 0;
            Hit(s, index, result, true, 490.0 * r.power * f, 0, 0, kNoStatus, kSameAsEnemies, r.x, r.y, r.z, 1.0,
                -100.0, -100.0, 100.0, 0.07, -100.0, 0.11);
        }
    }
    const double cx = FieldCamera.centreX, cy = FieldCamera.centreY;
    // The bolt is shown only when its target lies in a 34 by 34 cell window round the camera. The
    // test comes after the hit, so bolts out of view still do damage.
    if (!(r.targetX >= cx - 17.0 && r.targetX < cx + 17.0 && r.targetY >= cy - 17.0 && r.targetY < cy + 17.0)) {
        RemoveMg(s, index);
        return;
    }
    SndEntry(kSndArcanciel, r.targetX);
    PlaceMapEffect(s, 1, 10140, r.targetX, r.targetY, r.targetZ, index, 0, false);
    EfAt(s, 200 + SceneFrameCount % 8, 0, r.targetX, r.targetY, 350.0, 40, 3, true);
}
