// The Gaia's poses: by the kind in the action code's upper bits, each frame
// sets the follow rate, moves the wings, aims the head round `centre` and
// lays the bodies out along a curve, a trail, a stack or a coil. f is the
// pose frame (the low 12 bits), r its entry of RandomTable.
#include "enemies/gaia.h"

#include "core/angle.h"
#include "core/random.h"
#include "dungeon/map_effects.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

double Sin(double a) { return TableSin(a); }
double Cos(double a) { return TableCos(a); }
double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
// Covers the share k of the remaining distance on each call, so it slows as it nears the goal:
// from 0 to 1 with k = 0.06 it gives 0.06, then 0.1164.
void Toward(double& v, double goal, double k) { v += (goal - v) * k; }
// sin(2 pi t / period).
double Wave(double t, double period) { return Sin(kTwoPi * t / period); }
double CosWave(double t, double period) { return Cos(kTwoPi * t / period); }

struct Vec {
    double x, y, z;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec Lerp(Vec a, Vec b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}; }

// The cubic through p0 … p3 at t by repeated interpolation (t above 1
// extrapolates it).
Vec Bezier(const Vec p[4], double t) {
    const Vec a = Lerp(p[0], p[1], t), b = Lerp(p[1], p[2], t), c = Lerp(p[2], p[3], t);
    return Lerp(Lerp(a, b, t), Lerp(b, c, t), t);
}

// Which schedule value the curve gives entry k.
enum class Schedule { KMinusOneOver6, KOver7, KMinusHalfOver6, KOver10, KOver9, KOver14 };
// Curve feeds the result into its time along the cubic, where 1 is the end point. KMinusOneOver6
// runs from 0 at k = 1 to 1 at k = 7, while KMinusHalfOver6 gives 1.083 at k = 7 and so passes the
// end.
double ScheduleValue(Schedule s, int k) {
    switch (s) {
    case Schedule::KMinusOneOver6: return (k - 1) / 6.0;
    case Schedule::KOver7: return k / 7.0;
    case Schedule::KMinusHalfOver6: return (k - 0.5) / 6.0;
    case Schedule::KOver10: return k / 10.0;
    case Schedule::KOver9: return k / 9.0;
    case Schedule::KOver14: return k / 14.0;
    }
    return 0.0;
}
}  // namespace

// One frame of a pose: its frame, random value and facing turn.
struct GaiaPoseFrame {
    ENK_Gaia& g;
    int f;
    // One table entry per pose frame, so the R(n) values within a frame come from the same number
    // and repeat whenever that frame is played again.
    int r;
    // Cached from g.facing for Turned; a pose that changes the facing has to call SetFacing again,
    // as Bite does.
    double cosA, sinA;
    // Doesn't affect the layout here; RunPose hands it back to its caller.
    bool resort = false;

    GaiaPoseFrame(ENK_Gaia& gaia, int frame)
        : g(gaia), f(frame), r(RandomTable[KindMod(frame, kRandomTableSize)]) {
        SetFacing();
    }
    void SetFacing() {
        const double a = kTwoPi * g.facing;
        cosA = Cos(a);
        sinA = Sin(a);
    }
    int R(int n) const { return KindMod(r, n); }
    // Turns an offset from the Gaia's own axes into the field's: dx points ahead, dy sideways, and
    // height is untouched. At facing 0.25 the offset (2, 0, 3) becomes (0, 2, 3).
    Vec Turned(double dx, double dy, double dz) const { return {dx * cosA - dy * sinA, dx * sinA + dy * cosA, dz}; }
    Vec Centre() const { return {g.centre[0], g.centre[1], g.centre[2]}; }
    Vec P0() const { return {g.x, g.y, g.z}; }
    // The offset is passed unturned together with the facing angle, unlike the points given to
    // Curve, which go through Turned first.
    void HeadTarget(double dx, double dy, double dz) { g.SetOrbitTarget(kTwoPi * g.facing, 0.0, dx, dy, dz); }
    // Swings up to 0.06 pi, about 11 degrees, either way. The random part moves the phase by up to
    // 30 of the 76 frames, which makes the swing shiver instead of running smoothly.
    void Sway() { g.angle = 0.06 * kPi * Wave(R(56) / 56.0 * 30.0 + f, 76.0); }
    // The scaled value lies from -4 up to just under 4, and cutting toward zero gives whole
    // offsets from -4 to 3.
    void Jitter() {
        g.shakeX = static_cast<int8_t>(std::trunc(R(132) / 132.0 * 8.0 - 4.0));
        g.shakeY = static_cast<int8_t>(std::trunc(R(152) / 152.0 * 8.0 - 4.0));
    }
    void RestlessWings() {
        // The goal jumps between 0.112 and 0.272 from frame to frame, but only 6 percent of the
        // gap is taken each time, so the wing trembles instead of leaping.
        Toward(g.wingLift1, 0.192 - 0.08 * Cos(kPi * R(79) / 79.0), 0.06);
        Toward(g.wingLift2, 0.1 - 0.07 * Cos(kPi * R(82) / 82.0), 0.06);
        RestlessSweeps();
    }
    void RestlessSweeps() {
        const double c = 0.01 * Cos(kPi * R(922) / 922.0);
        Toward(g.wingSweep1, c - 0.0021, 0.06);
        Toward(g.wingSweep2, c - 0.0031, 0.06);
    }
    // The two sweeps get goals of opposite sign, so the wing pairs move against each other;
    // RestlessSweeps moves both the same way.
    void CalmSweeps(double k) {
        const double w = 0.009 * Wave(f, 129.0) - 0.071;
        Toward(g.wingSweep1, w, k);
        Toward(g.wingSweep2, -w, k);
    }
    // Lays the bodies on a cubic from the head's present position to p3. Bodies up to last lie on
    // the curve; the others hang straight down from the last point on it, one cell apart. It sets
    // only body targets, so the pose places the head itself.
    void Curve(Vec p1, Vec p2, Vec p3, Schedule s, int last, int tailBase) {
        const Vec p[4] = {P0(), p1, p2, p3};
        Vec end = p3;
        for (int k = 1; k < kGaiaPartCount; ++k) {
            Vec at;
            if (k <= last) {
                // Time starts at 0.11 to keep the first body off the head, and the power 1.5 packs
                // bodies closer near the head: with KMinusOneOver6, k = 1 gives 0.11, k = 4 gives
                // 0.425 and k = 7 gives 1. The floor at 0 matters because a negative base with a
                // fractional power yields NaN.
                at = Bezier(p, 0.11 + 0.89 * std::pow(std::max(ScheduleValue(s, k), 0.0), 1.5));
                end = at;
            } else {
                // With last and tailBase both 7, body 8 hangs 1 below the end. Sparkle passes 9
                // and 7, so its body 10 starts 3 below.
                at = {end.x, end.y, end.z - (k - tailBase)};
            }
            if (GaiaItems* part = g.Part(k)) SetPoint3D(&part->targetX, at.x, at.y, at.z);
        }
    }
    void Stack() {
        const Vec c = Centre();
        SetPoint3D(&g.targetX, c.x, c.y, c.z);
        for (int k = 1; k < kGaiaPartCount; ++k) {
            if (GaiaItems* part = g.Part(k)) SetPoint3D(&part->targetX, c.x, c.y, c.z - k);
        }
    }
    // Strings the bodies out behind the centre, against the flight direction that StepLeap keeps
    // in knockDirection and knockLift. The spacing grows from 1.4 to 2.1 cells between frames 30
    // and 37, which takes body 1 from 2.1 to 3.15 cells behind.
    void Trail() {
        const double c = Clamp01((f - 30) / 7.0);
        const double length = 1.4 + 0.7 * Sin(c * kPi / 2.0);
        const double h = g.knockDirection, p = g.knockLift;
        const Vec d = {Cos(h) * Cos(p), Sin(h) * Cos(p), Sin(p)};
        const Vec centre = Centre();
        SetPoint3D(&g.targetX, centre.x, centre.y, centre.z);
        for (int k = 1; k < kGaiaPartCount; ++k) {
            const double s = (k + 0.5) * length;
            if (GaiaItems* part = g.Part(k))
                SetPoint3D(&part->targetX, centre.x - s * d.x, centre.y - s * d.y, centre.z - s * d.z);
        }
    }

    void Parked();
    void Rising(int kind, DungeonSession* session);
    void Default(int frame);
    void Flight();
    void NeedleStance();
    void NeedleStrike();
    void Reaching();
    void Sparkle();
    void Breath();
    void LookingDown();
    void Bite();
    void Summoning(bool summon);
    void Defeat();
};

void GaiaPoseFrame::Parked() {
    g.followRate = 0.0;
    Toward(g.wingLift1, -0.491, 0.12);
    Toward(g.wingLift2, 0.24, 0.12);
    CalmSweeps(0.07);
    g.angle = 0.0;
    Stack();
}

void GaiaPoseFrame::Rising(int kind, DungeonSession* session) {
    // The short rise ends here. Default lays out this same frame too, so the parts have fresh
    // targets while the action code changes. Kind 0x1000 goes on into the scream instead.
    if (kind == 0x2000 && f >= 68) {
        g.actionCode = 0x5000;
        Default(f);
        return;
    }
    if (f == 0) {
        RequestKindSound(kGaiaSndBubble, g.centre[0]);
        if (kind == 0x1000) PlaceMapEffect(session, 3, 3020, 0.0, 0.0, 60.0, 100, 0, false);
    }
    // A rate of 0 on the first frame, then a fast follow while the Gaia shoots up, then a slower
    // one.
    g.followRate = f == 0 ? 0.0 : f < 40 ? 5.0 : 2.9;
    if (f < 40) {
        // Set outright, not eased, so no earlier wing pose shows during the rise.
        g.wingLift1 = -0.12;
        g.wingLift2 = -0.24;
        g.wingSweep1 = 0.051;
        g.wingSweep2 = 0.121;
    } else {
        RestlessWings();
    }
    Toward(g.centre[2], 0.4, 0.15);
    if (f <= 67) {
        // The height offset follows a quarter sine up to 11 over 40 frames; at frame 20 it is
        // already 7.8.
        HeadTarget(0.9 * Wave(f, 146.0), 0.7 * CosWave(f, 159.0), 11.0 * Sin(std::min(f, 40) / 40.0 * kPi / 2.0));
        g.angle = 0.0;
    } else {
        if (f == 68) {
            PlaceMapEffect(session, 3, 16, g.centre[0], g.centre[1], 6.0, 530, 0, false);
            PlaceMapEffect(session, 3, 3020, 0.0, 0.0, 30.0, 100, 0, false);
            PlaceMapEffect(session, 3, 3010, 5.0, 5.0, 0.0, 100, 0, false);
            RequestKindSound(kGaiaSndScream0, g.x);
        }
        HeadTarget(-3.0, 0.4 * CosWave(f, 239.0), 4.5);
        Sway();
        Jitter();
        resort = true;
    }
    Curve(P0() + Vec{0.0, 0.0, -5.4}, Centre() + Turned(2.0, 2.0 * CosWave(f, 179.0), 3.0), Centre(),
          Schedule::KMinusOneOver6, 7, 7);
}

void GaiaPoseFrame::Default(int frame) {
    // Rising calls this with its own frame, so f is set again here instead of being taken for
    // granted.
    f = frame;
    const double v = Clamp01(1.0 - f / 60.0);
    // The rate climbs slowly at first, from 0.1 at frame 0 through 0.36 at frame 30 to 1.0 at
    // frame 60, so the parts glide into this pose from whichever one came before.
    g.followRate = 0.1 + 0.9 * (1.0 - Sin(v * kPi / 2.0));
    Toward(g.wingLift1, 0.141 + 0.1 * Wave(f, 99.0), 0.07);
    Toward(g.wingLift2, 0.181 + 0.04 * Wave(f, 156.0), 0.07);
    CalmSweeps(0.07);
    g.angle = 0.06 * kPi * Wave(f, 76.0);
    HeadTarget(1.7 + 0.2 * Wave(f, 76.0), 0.1 * CosWave(f, 89.0), 8.0 + 0.6 * Wave(f, 159.0));
    // The last two control points coincide, which makes the curve slow down and settle into the
    // centre.
    Curve(Centre() + Turned(-2.8, 0.0, 1.4), Centre(), Centre(), Schedule::KMinusOneOver6, 7, 7);
}

void GaiaPoseFrame::Flight() {
    // The follow tightens as the leap goes on; in the dying states it stays 0.
    g.followRate = g.state <= -240 ? 0.0 : 0.4 * f + 1.0;
    Toward(g.wingLift1, -0.12, 0.07);
    Toward(g.wingLift2, -0.24, 0.12);
    // A period of 2.7 frames makes the wings flutter, and the high rate of 0.63 is needed for them
    // to keep up with it.
    const double w = 0.019 * Wave(f, 2.7) - 0.071;
    Toward(g.wingSweep1, w, 0.63);
    Toward(g.wingSweep2, -w, 0.63);
    Trail();
}

void GaiaPoseFrame::NeedleStance() {
    g.followRate = 0.35;
    Toward(g.wingLift1, 0.221, 0.07);
    Toward(g.wingLift2, 0.181 + 0.13 * Wave(f, 16.0), 0.12);
    Toward(g.wingSweep1, -0.011, 0.12);
    Toward(g.wingSweep2, 0.071, 0.12);
    HeadTarget(0.2 * Wave(f, 183.0) - 0.7, 0.0, 0.4 * Wave(f, 183.0) + 6.5);
    g.angle = 0.0;
    resort = true;
    Curve(P0() + Turned(-2.0, 0.0, -4.8), Centre() + Turned(1.7, 0.0, 2.0), Centre(), Schedule::KOver7, 7, 7);
}

void GaiaPoseFrame::NeedleStrike() {
    g.followRate = 0.0;
    MoveToward(g.wingLift1, 0.421, 0.05);
    MoveToward(g.wingLift2, 0.24, 0.03);
    MoveToward(g.wingSweep1, -0.084, 0.006);
    MoveToward(g.wingSweep2, 0.02, 0.002);
    const double u = f / 9.0;
    // From frame 10 on the strike falls back to the stance. Returning early leaves the targets of
    // the previous frame in force until NeedleStance sets new ones.
    if (u > 1.0) {
        g.actionCode = 0x30000;
        return;
    }
    const double a = Clamp01(u), b = Clamp01(1.0 - u);
    // Over nine frames the head thrusts forward from -0.7 to 1.6 and drops from 6.5 to 5.0, while
    // b pulls the third curve point in toward the centre.
    HeadTarget(2.3 * Sin(a * kPi / 2.0) - 0.7, 0.0, 6.5 - 1.5 * (1.0 - Sin(b * kPi / 2.0)));
    g.angle = 0.0;
    Curve(P0() + Turned(-2.5, 0.0, -0.2), Centre() + Turned(1.7 * (0.2 + 0.8 * b), 0.0, 2.0 * b), Centre(),
          Schedule::KOver7, 7, 7);
}

void GaiaPoseFrame::Reaching() {
    const double v = Clamp01(1.0 - f / 15.0);
    // Rises from 0.2 to 1.1 over the first 15 frames, so the head's reach starts softly.
    g.followRate = 0.2 + 0.9 * (1.0 - Sin(v * kPi / 2.0));
    Toward(g.wingLift1, -0.012 - 0.08 * Cos(kPi * R(79) / (79.0 * 53.0)), 0.06);
    Toward(g.wingLift2, 0.1 - 0.07 * Cos(kPi * R(82) / (82.0 * 22.0)), 0.06);
    Toward(g.wingSweep1, 0.01 * Cos(kPi * R(922) / (922.0 * 47.0)) - 0.0021, 0.06);
    Toward(g.wingSweep2, 0.01 * Cos(kPi * R(922) / (922.0 * 36.0)) - 0.0031, 0.06);
    Toward(g.centre[2], 0.1, 0.15);
    HeadTarget(0.7 * Wave(f, 166.0) + 3.4, 0.8 * CosWave(f, 239.0), 6.5);
    Sway();
    Jitter();
    Curve(P0() + Turned(-2.8, 0.0, -1.0), Centre() + Turned(Wave(f, 59.0), 3.0 * CosWave(f, 69.0), 3.0), Centre(),
          Schedule::KMinusHalfOver6, 7, 7);
}

void GaiaPoseFrame::Sparkle() {
    // A second clock that stands at 0 through frame 58. When it starts, the follow rate jumps from
    // 0.2 to 1.4 and the head begins to sway.
    const int n = std::max(f - 58, 0);
    const double c = std::min(n, 1);
    g.followRate = 1.2 * c + 0.2;
    Toward(g.wingLift1, -0.12, 0.07);
    Toward(g.wingLift2, 0.1 - 0.07 * Cos(kPi * R(82) / (82.0 * 22.0)), 0.06);
    Toward(g.wingSweep1, 0.019 * Wave(n, 0.7) - 0.071, 0.63);
    Toward(g.wingSweep2, 0.01 * Cos(kPi * R(922) / (922.0 * 36.0)) - 0.121, 0.06);
    HeadTarget(0.2 * Wave(n, 166.0) + 3.4, 0.6 * CosWave(n, 135.0), 0.9);
    g.angle = 0.0;
    if (f >= 40) Jitter();
    // Nine bodies use a schedule that reaches 1 between k = 6 and k = 7, so the later ones lie on
    // the extrapolated curve, beyond the centre.
    Curve(P0() + Turned(-2.8, 0.0, 0.7), Centre() + Turned(-2.2, 2.7 * CosWave(f, 69.0), 7.5), Centre(),
          Schedule::KMinusHalfOver6, 9, 7);
}

void GaiaPoseFrame::Breath() {
    g.followRate = 2.9;
    RestlessWings();
    Toward(g.centre[2], 0.0, 0.15);
    // Together with the line above, this leaves 0.85 * 0.8 = 0.68 of the centre's height each
    // frame.
    Toward(g.centre[2], 0.0, 0.2);
    HeadTarget(-0.7, 0.4 * CosWave(f, 239.0), 5.5);
    Sway();
    Jitter();
    resort = true;
    Curve(P0() + Vec{0.0, 0.0, -5.4}, Centre() + Turned(0.2, 2.0 * CosWave(f, 179.0), 3.0), Centre(),
          Schedule::KMinusOneOver6, 7, 7);
}

void GaiaPoseFrame::LookingDown() {
    g.followRate = 0.2;
    Toward(g.wingLift1, 0.171 + 0.025 * CosWave(f, 25.0), 0.27);
    Toward(g.wingLift2, 0.181, 0.07);
    MoveToward(g.wingSweep1, 0.07 + 0.01 * CosWave(f, 25.0), 0.27);
    MoveToward(g.wingSweep2, 0.12, 0.002);
    HeadTarget(-2.0, 0.4 * CosWave(f, 239.0), 8.5);
    g.angle = 0.04 * kPi * Wave(R(56) / 56.0 * 30.0 + f, 76.0);
    // Shrinks the periods to 0.3 of their length over 80 frames (135 becomes 40.5), so the body's
    // circling speeds up as the pose goes on.
    const double s = 1.0 - 0.7 * Clamp01(f / 80.0);
    Curve(P0() + Turned(1.3 * CosWave(f, 135.0 * s), 1.3 * Wave(f, 135.0 * s), -4.0),
          Centre() + Turned(1.3 * Wave(f, 119.0 * s), 1.3 * CosWave(f, 149.0 * s), 3.0), Centre(), Schedule::KOver10,
          10, 10);
}

void GaiaPoseFrame::Bite() {
    g.followRate = 3.0;
    Toward(g.wingLift1, 0.051, 0.07);
    Toward(g.wingLift2, 0.181, 0.07);
    Toward(g.wingSweep1, -0.071, 0.07);
    Toward(g.wingSweep2, 0.071, 0.07);
    g.angle = 0.0;
    // Thirty steps of 1/30 make one full turn, which brings the facing back to where it began. The
    // cached sine and cosine have to follow each step.
    if (f < 30) {
        g.facing -= 1.0 / 30.0;
        WrapTurnInPlace(g.facing);
        SetFacing();
    }
    // The coil starts half a turn behind the facing and rocks slightly.
    const double b = g.facing + 0.5 + 0.08 * CosWave(f, 90.0);
    // s1 falls to 0 over 30 frames and winds the coil up; s2 rises between frames 20 and 28 and
    // tightens its radius from 3 to 0.9.
    const double s1 = Sin(Clamp01(1.0 - f / 30.0) * kPi / 2.0);
    const double s2 = Sin(Clamp01((f - 20) / 8.0) * kPi / 2.0);
    // Works from part 10 at height 0 up to part 0 at height 5. Fully wound, part 10 lies 10/7 of a
    // turn round from part 0. The radius starts at a fifth for part 10 and is full from i = 8 on.
    for (int i = 0; i <= 10; ++i) {
        GaiaItems* part = g.Part(10 - i);
        if (!part) continue;
        const double q = std::min(0.2 + i / 10.0, 1.0);
        part->SetOrbitTarget(kTwoPi * (b + (1.0 - s1) * (10 - i) / 7.0), 0.0, 3.0 * q * (1.0 - 0.7 * s2), 0.0,
                             i / 2.0);
    }
}

void GaiaPoseFrame::Summoning(bool summon) {
    // The summoning clock waits 45 frames before it runs. Without summoning n stays 0, so the body
    // holds still and the follow rate stays 0.2, while the wings go on beating by f.
    const int n = summon ? std::max(f - 45, 0) : 0;
    // While summoning, the centre bobs between 3.4 and -0.6 with a period of 75 frames.
    g.centre[2] = summon ? 1.4 + 2.0 * CosWave(n, 75.0) : 0.0;
    const double v = Clamp01(1.0 - n / 80.0);
    g.followRate = 0.2 + (1.0 - Sin(v * kPi / 2.0));
    Toward(g.wingLift1, 0.171 + 0.025 * CosWave(f, 25.0), 0.27);
    Toward(g.wingLift2, 0.051 + 0.008 * CosWave(f, 7.0), 0.07);
    MoveToward(g.wingSweep1, 0.23 + 0.01 * CosWave(f, 25.0), 0.27);
    MoveToward(g.wingSweep2, -0.02, 0.002);
    g.angle = 0.04 * kPi * Wave(R(56) / 56.0 * 30.0 + n, 26.0);
    HeadTarget(-2.0, 0.4 * CosWave(n, 169.0), 5.5);
    // KOver9 reaches the centre at k = 9, so bodies 10 to 14 run on along the extrapolated curve.
    Curve(P0() + Turned(0.4 * Wave(n, 129.0), 0.7 * CosWave(n, 149.0), -5.0),
          Centre() + Turned(1.3 * Wave(n, 139.0), 1.3 * CosWave(n, 119.0), 3.0), Centre(), Schedule::KOver9, 14, 14);
}

void GaiaPoseFrame::Defeat() {
    g.followRate = 2.9;
    Toward(g.wingLift1, 0.192 - 0.13 * Cos(kPi * R(79) / 79.0), 0.06);
    Toward(g.wingLift2, 0.1 - 0.12 * Cos(kPi * R(82) / 82.0), 0.06);
    RestlessSweeps();
    Toward(g.centre[2], 4.0, 0.15);
    HeadTarget(-1.0, 0.4 * CosWave(f, 239.0), 11.5);
    Sway();
    Jitter();
    resort = true;
    // The curve ends at this wandering point instead of the centre, so the tail thrashes too.
    // Unequal periods keep the motion from repeating soon.
    const Vec q = Centre() + Vec{2.0 * CosWave(f, 79.0), 2.0 * Wave(f, 89.0), 2.0 + 2.3 * Wave(f, 17.7)};
    const Vec p1 = P0() + Vec{2.0 * CosWave(f + 23, 89.0), 2.0 * Wave(f + 33, 109.0), -5.4};
    Curve(p1, q + Turned(0.7 + 0.4 * CosWave(f, 59.0), 2.0 * CosWave(f, 139.0), 3.0), q, Schedule::KOver14, 14, 14);
}

bool ENK_Gaia::RunPose(DungeonSession* session) {
    // The kind is read once, before the pose runs, since Rising and NeedleStrike may change the
    // action code on the way. A kind without a case, 0x5000 among them, gets Default.
    GaiaPoseFrame p(*this, ActionFrames(*this));
    const int kind = ActionBand(*this);
    switch (kind) {
    case 0: p.Parked(); break;
    case 0x1000:
    case 0x2000: p.Rising(kind, session); break;
    case 0x6000: p.Flight(); break;
    case 0x30000: p.NeedleStance(); break;
    case 0x31000: p.NeedleStrike(); break;
    case 0x32000:
    case 0x33000: p.Reaching(); break;
    case 0x35000: p.Sparkle(); break;
    case 0x36000: p.Breath(); break;
    case 0x50000: p.LookingDown(); break;
    case 0x51000: p.Bite(); break;
    case 0x60000: p.Summoning(true); break;
    case 0x61000: p.Summoning(false); break;
    case 0x90000: p.Defeat(); break;
    default: p.Default(p.f); break;
    }
    return p.resort;
}
