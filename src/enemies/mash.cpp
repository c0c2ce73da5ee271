// The mash's data, behaviour and drawing.
#include "enemies/mash.h"

#include "characters/status_draw.h"
#include "core/angle.h"
#include "core/graphic_tables.h"

#include <cmath>

namespace {
// Runs the mash from its action timer and draws it from three layers. Behave ends idle actions at
// once; an engaged action either glides one step or hands over to Shoot, which fires volleys until
// its time is up. Both return true when the action is over. Draw works only from the action code's
// band and frame count, so the band set while acting decides how the layers move.
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// 0 at 0, else the cosine a quarter turn back: the sine without its sign
// trouble at 0.
double S(double v) { return v == 0.0 ? 0.0 : TableCos(v - kPi / 2.0); }
}  // namespace

EDB_mash::EDB_mash(int id, LOADDRAWER* progress) : EnemyDB(id) {
    LoadEnemyFile(id);
    // Only an id divisible by 40 loads the pictures; the check comes after the enemy file is read,
    // so other ids still get their data.
    if (id % 40 != 0) return;
    // The files 0000-0002 are the base, middle and top layers: entries 2, 1, 0.
    for (int file = 0; file < 3; ++file)
        LoadKindImages(&MashImages[2 - file], 0, {{"N\\mash%02d\\%04d.png", 0, 1, file}}, progress);
}

Enemy* EDB_mash::CreateEnemy(DungeonSession*, int slot) { return CreateKindEnemy<ENK_mash>(this, slot); }

EnemyDB* MakeMashDb(int id, LOADDRAWER* progress) {
    if (id != 360) return nullptr;
    return MakeKindDb<EDB_mash>(id, progress);
}

bool ENK_mash::SpawnSetup(DungeonSession*, LOADDRAWER*) {
    state = 0;
    z = 0.0;
    return true;
}

bool ENK_mash::Shoot(DungeonSession* session) {
    const EDB_mash& db = *KindDb;
    const int t = actionTimer;
    if (t == 0) actionCode = 0x1000;
    // Volleys leave at timer 7, 22, 37 and so on, until the timer reaches atk[2].
    if (KindMod(t, 15) == 7) {
        const double ay = GetAimY(0.0);
        const double ax = GetAimX(0.0);
        const double theta = std::atan2(ay - y, ax - x);
        const int n = db.atk[1];
        // A single shot needs its own branch, because the fan below divides by n - 1. A count of
        // zero or less fires nothing.
        if (n == 1) {
            FireMg(session, db.ShotType, 0, 0, db.atk[0], 0.0, 0.0, 0.0);
        } else if (n >= 2) {
            // A refused shot (cursed, or the table full) means every later
            // one is refused too: the fan stops there, however many shots
            // the file asks for.
            for (int i = 0; i < n; ++i) {
                // Spreads the shots evenly over a quarter turn centred on the target: three shots
                // go at -45, 0 and +45 degrees. Each is aimed at a point one unit from the mash.
                const double a = theta - kPi / 4 + i * (kPi / 2) / (n - 1);
                if (FireMg(session, db.ShotType, -1, 0, db.atk[0], x + TableCos(a), y + TableSin(a), z) < 0) break;
            }
        }
        facing = theta / kTwoPi;
    }
    return t >= db.atk[2];
}

bool ENK_mash::Behave(DungeonSession* session) {
    if (state < 0) return false;
    // State 200 makes this call skip the idle branch and go on to Shoot, even if the mash was idle
    // when hit.
    if (InKnockbackBand(actionCode)) {
        AcquireTarget(session, true);
        state = 200;
    }
    if (state < 100) {
        actionCode = 0;
        return true;
    }
    const EDB_mash& db = *KindDb;
    const int t = actionTimer;
    // Decided only on the action's first frame, so a glide under way is not broken off. The reach
    // is random: a draw of 0.4 gives 0.4 + 1.5 * 0.4 = 1.0 times dp[0].
    if (t == 0) {
        const double d = AimDistance(*this);
        if (d < (0.4 + 1.5 * KindUniform()) * db.dp[0]) state = 200;
    }
    if (state == 101) {
        if (t == 0) {
            const double ay = GetAimY(1.5);
            const double ax = GetAimX(1.5);
            const double theta = std::atan2(ay - y, ax - x);
            actionCode = 0;
            facing = theta / kTwoPi;
            // knockSpeed holds the heading in radians here, not a speed. It is fixed at the first
            // frame, so the glide stays straight if the target moves.
            knockSpeed = facing * kTwoPi;
        }
        // Avoids a division by zero when StepTime is not positive.
        const double time = db.StepTime > 0 ? db.StepTime : 1;
        // Half a sine wave: the step starts at 0, peaks midway and fades out. The steps add up to
        // about dp[1] times the speed factor, whatever StepTime is.
        const double step = GetSpeedFactor() * db.dp[1] * 0.5 * TableSin(kPi * t / time) * kPi / time;
        x += TableCos(knockSpeed) * step;
        y += TableSin(knockSpeed) * step;
        return t >= db.StepTime;
    }
    if (state == 200) return Shoot(session);
    return false;
}

void ENK_mash::Draw(DungeonSession* session, int) {
    const int n = ActionFrames(*this);
    const int band = ActionBand(*this);
    PartQuad base, middle, top;
    base.image = MashImages[2];
    middle.image = MashImages[1];
    top.image = MashImages[0];
    base.SetRect(64, 64, 33, 52);
    middle.SetRect(64, 64, 33, 39);
    top.SetRect(64, 64, 33, 35);
    // lift is the distance of the middle layer from the base and direction its bearing; -kPi / 2
    // points up, as y grows downward.
    double lift = 34.0, direction = -kPi / 2, sway = 0.0;
    if (band == 0x1000) {
        // While firing, the stack stretches from 27.2 to about 33.5 pixels over 13 frames, then
        // drops back.
        lift = 34.0 * (0.8 + 0.2 * (n % 13) / 13.0);
        static constexpr int kWave[4] = {-1, 0, 1, 0};
        // Leans 14.4 degrees to one side, stands upright, leans to the other and stands upright
        // again, five frames each.
        const int w = kWave[(n / 5) % 4];
        direction = 0.08 * kPi * w - kPi / 2;
        sway = 1.1 * 0.08 * kPi * w;
        // v climbs from 0 to nearly 1 in 23 frames, taking the middle layer from wide and low to
        // narrow and tall before it snaps back.
        const double v = S(kPi / 2 * (n % 23) / 23.0);
        middle.Scale(1.08 - 0.17 * v, 0.95 + 0.21 * v);
        if ((n / 5) % 2 == 0) top.Scale(0.85, 1.4);
        else top.Scale(1.2, 0.6);
    } else {
        if (band == 0) lift = 34.0 * (0.9 + 0.1 * TableCos(kTwoPi * n / 57.0));
        const double v = S(kPi / 2 * (n % 43) / 43.0);
        const double g = 0.5 + 0.5 * S(kTwoPi * (n % 56) / 56.0);
        middle.Scale(1.08 - 0.17 * v, 0.95 + 0.21 * v);
        top.Scale(1.0 - 0.09 * g, 1.0 + 0.09 * g);
    }
    const bool squashed = (n / 5) % 2 == 0;
    if (squashed) base.Scale(0.9, 1.15);
    // The firing lean is nonzero only in the squashed frames, so it is always enlarged: 14.4 * 1.1
    // * 1.15 is about 18.2 degrees.
    sway *= squashed ? 1.15 : 1.0;
    middle.dx = static_cast<int>(lift * TableCos(direction));
    middle.dy = static_cast<int>(lift * S(direction));
    // The top sits 4 pixels beyond the middle on the same line, so the two lean as one stack.
    top.dx = static_cast<int>((lift + 4) * TableCos(direction));
    top.dy = static_cast<int>((lift + 4) * S(direction));
    middle.angle = sway;
    top.angle = 1.09 * sway;
    const KindView v = ProjectEnemy(*this);
    double angle = 0.0;
    if (actionCode >= 0x25000 && actionCode <= 0x2FFFF) {
        const double degrees = TumbleDegrees(*this);
        angle = degrees / 360.0 * kTwoPi;
    }
    for (const PartQuad* q : {&base, &middle, &top}) q->Draw(session, *this, v.x, v.y, v.scale, angle, 1);
}
