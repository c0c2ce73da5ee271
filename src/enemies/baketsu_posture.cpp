// The BAKETSU's posture: body, hands and feet ease toward the targets of the
// current action; then the three body axes, the hand points and the foot
// points are built from them. The run's footfalls and the collapse's thuds
// come from here too.
#include "enemies/baketsu.h"

#include "core/angle.h"
#include "core/sound_objects.h"
#include "dungeon/map_effects.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// Closes the fraction r of the remaining gap per call, so motion starts fast and slows down: Reach
// going from 0.5 to 1.7 at 0.04 first moves by 0.048. Step, by contrast, moves by a fixed amount.
void Ease(double& p, double t, double r) { p += (t - p) * r; }
// The same easing for angles in turns, wrapped after each step so that they stay in one range
// across the full circle.
void Turn(double& p, double t, double r) {
    p += TurnDifference(p, t) * r;
    WrapTurnInPlace(p);
}
void Step(double& p, double t, double s) { MoveToward(p, t, s); }
double Sin(double a) { return TableSin(a); }
double Cos(double a) { return TableCos(a); }

// The swing of a hand in the walk and the run: its direction and reach.
void Swing(BaketsuArm& arm, double p, double q) {
    // p and q are forward and sideways parts, turned into the angle and length that BaketsuArm
    // stores. The rate of 0.9 makes the hand follow the swing almost at once.
    Turn(arm.Angle, std::atan2(q, p) / kTwoPi, 0.9);
    Ease(arm.Reach, std::sqrt(p * p + q * q), 0.9);
    Ease(arm.Lift, -0.25, 0.9);
}
}  // namespace

// One cosine with a period of 80 frames drives roll, lift and hands, so the idle sway stays in
// phase. Everything is eased, so the pose left by any action blends back without a jump.
void ENK_BAKETSU::AnimateIdle() {
    const int f = actionCode & 0xFFF;
    const double w = Cos(kTwoPi * f / 80.0);
    Turn(BodyYaw, facing, 0.05);
    Ease(BodyRoll, 0.004 * w, 0.09);
    Ease(BodyPitch, 0.0, 0.008);
    Ease(BodyLift, 0.07 * w, 0.02);
    for (BaketsuArm& a : Arms) {
        Turn(a.Angle, 0.3 - 0.06 * w, 0.05);
        Ease(a.Reach, 0.23 * w + 0.5, 0.05);
        Ease(a.Lift, 0.005 * w - 0.01, 0.05);
    }
    Turn(FeetYaw, facing, 0.2);
    Ease(Gait, 0.0, 0.03);
}

// actionCode is split in two: the low 12 bits are the frame within the action, the rest picks the
// pose. A band sets just the parts it cares about, and the others keep their last values.
void ENK_BAKETSU::AnimateBody(DungeonSession* session) {
    const int band = actionCode & ~0xFFF;
    const int f = actionCode & 0xFFF;
    const double F = facing;
    BaketsuArm& a0 = Arms[0];
    BaketsuArm& a1 = Arms[1];
    switch (band) {
    case 0x1000: {
        const double t = actionTimer / 65.0, s = Sin(kTwoPi * t);
        Turn(BodyYaw, F, 0.04);
        Ease(BodyPitch, 0.0069, 0.21);
        Ease(BodyRoll, 0.0, 0.008);
        Ease(BodyLift, 0.13 * std::fabs(s), 0.14);
        // The hands swing half a cycle apart.
        for (int j = 0; j < 2; ++j) {
            const double u = t + j / 2.0;
            Swing(Arms[j], 0.55 * Sin(kTwoPi * u), 0.43 * (0.5 * Cos(2.0 * kTwoPi * u) + 0.35));
        }
        // Half of the 65-tick cycle moves Gait by about 1.34, enough to pass both -0.6 and +0.6,
        // where Walk triggers the footfalls. A slower step or a smaller end value could leave the
        // walk silent.
        Step(Gait, s < 0.0 ? 0.7 : -0.7, 0.7 / 17.0);
        Turn(FeetYaw, F, 0.31);
        break;
    }
    case 0x5000:
        Turn(BodyYaw, F + 0.29, 0.1);
        Turn(BodyPitch, 0.08, 0.1);
        Turn(BodyRoll, 0.0, 0.1);
        Ease(BodyLift, 0.05, 0.14);
        Turn(a0.Angle, 0.49, 0.04);
        Ease(a0.Reach, 1.7, 0.04);
        Ease(a0.Lift, -0.35, 0.04);
        Turn(a1.Angle, 0.07, 0.09);
        Ease(a1.Reach, 0.49, 0.09);
        Ease(a1.Lift, 0.0, 0.09);
        Ease(Gait, -0.08, 0.09);
        Turn(FeetYaw, F - 0.03, 0.15);
        break;
    case 0x6000: {
        const double k1 = std::clamp(kindValue1 / 24.0, 0.0, 1.0);
        // Assigned afresh each tick, so the Turn two lines down doesn't build up. Together they
        // swing the yaw from about F + 0.048 to about F - 0.043 over 24 ticks.
        BodyYaw = F + 0.13 - 0.15 * (1.0 - std::pow(1.0 - Sin(k1 * kPi / 2.0), 4));
        Turn(BodyPitch, -0.04, 0.14);
        Turn(BodyYaw, F - 0.08, 0.39);
        const double k2 = std::clamp(kindValue1 / 20.0, 0.0, 1.0);
        const double e = std::pow(1.0 - Sin(k2 * kPi / 2.0), 2);
        // The path starts where the wind-up was heading: at k2 = 0 this gives angle 0.49 and reach
        // 1.7, the targets of band 0x5000. It ends at p = 3.10, q = -0.64, a reach of about 3.17.
        // Change both bands together, or the hand jumps when the strike begins.
        const double p = 4.8 * (1.0 - e) + 1.7 * Cos(kTwoPi * 0.49);
        const double q = 1.7 * Sin(kTwoPi * 0.49) - 0.75 * (1.0 - e);
        a0.Angle = std::atan2(q, p) / kTwoPi;
        a0.Reach = std::sqrt(p * p + q * q);
        Ease(a0.Lift, -0.31, 0.08);
        Ease(a1.Angle, 0.39, 0.05);
        Ease(a1.Reach, 0.37, 0.05);
        Ease(a1.Lift, 0.5, 0.05);
        break;
    }
    // Volley spawns its ball at Arms[0].Hand, so this slow reach decides where the shot appears.
    case 0x7000:
        Turn(BodyYaw, F - 0.007, 0.009);
        Turn(BodyPitch, -0.04, 0.009);
        Turn(BodyRoll, 0.0, 0.09);
        Ease(BodyLift, 0.0, 0.007);
        Turn(a0.Angle, -0.061, 0.05);
        Ease(a0.Reach, 2.25, 0.05);
        Ease(a0.Lift, 0.1, 0.04);
        Turn(a1.Angle, -0.072, 0.05);
        Ease(a1.Reach, 1.82, 0.05);
        Ease(a1.Lift, 0.0, 0.04);
        Ease(Gait, 0.09, 0.39);
        Turn(FeetYaw, F - 0.1, 0.39);
        break;
    // Opens both arms to angle 0.35 and reach 1.25, the values from which band 0x9000 starts its
    // closing motion.
    case 0x8000:
        Turn(BodyPitch, 0.08, 0.06);
        Turn(BodyRoll, 0.0, 0.09);
        Turn(BodyYaw, F, 0.39);
        Ease(BodyLift, 0.25, 0.015);
        for (BaketsuArm& a : Arms) {
            Turn(a.Angle, 0.35, 0.09);
            Ease(a.Reach, 1.25, 0.09);
            Ease(a.Lift, 0.26, 0.04);
        }
        Ease(Gait, -0.8, 0.05);
        Turn(FeetYaw, F, 0.39);
        break;
    case 0x9000: {
        BodyRoll = 0.0;
        BodyYaw = F;
        Ease(BodyLift, 0.0, 0.03);
        if (f < 14) {
            Turn(BodyPitch, -0.1, 0.06);
            // The arms close within 8 frames: k goes from 0 to 1, the angle from 0.35 to -0.145
            // and the reach from 1.25 to 2.
            const double k = std::clamp(0.125 * f, 0.0, 1.0);
            for (BaketsuArm& a : Arms) {
                a.Angle = 0.35 - 0.495 * k;
                a.Reach = 0.75 * Sin(k * kPi / 2.0) + 1.25;
                Ease(a.Lift, -0.36, 0.35);
            }
            const double v = (1.0 - std::pow(1.0 - Sin(k * kPi / 2.0), 2)) * 1.6 - 0.8;
            // The lunging step: Gait goes from -0.8 at k = 0 to 0.72 at k = 1.
            Gait = v + (-0.8 - v) * 0.05;
        } else {
            // Hold doesn't change actionCode, so this slow lift also runs while a character is
            // held.
            Step(BodyPitch, 0.06, 0.0004);
            for (BaketsuArm& a : Arms) Step(a.Lift, 0.12, 0.008);
        }
        break;
    }
    case 0x10000: {
        const double t = f / 24.0, s = Sin(kTwoPi * t);
        Turn(BodyYaw, F, 0.21);
        Ease(BodyPitch, -0.049, 0.21);
        Ease(BodyRoll, 0.0, 0.008);
        Ease(BodyLift, 0.33 * std::pow(1.0 - std::fabs(s), 2) - 0.2, 0.8);
        // The run's hop writes z itself, up to 0.3 and back to 0 twice per 24 frames. No other
        // pose touches z, which is why WallRecoil sets it to 0 on entry.
        z = 0.3 * std::pow(1.0 - std::fabs(s), 1.5);
        for (int j = 0; j < 2; ++j) {
            const double u = t + j / 2.0;
            Swing(Arms[j], 0.69 * Sin(kTwoPi * u), 0.43 * (Cos(2.0 * kTwoPi * u) / 3.0 + 0.35));
        }
        Ease(Gait, s < 0.0 ? 1.0 : -1.0, 0.18);
        Turn(FeetYaw, F, 0.21);
        if (f % 24 == 11 || f % 24 == 23) {
            PlaceMapEffect(session, 3, 3011, x, y, 7.0, 8, 0, false);
            // Frame 11 of a cycle is foot 1, frame 23 foot 0. Feet still holds the points of the
            // previous posture step here, since ComputeSidePoints runs after this method.
            const int foot = (f / 12) % 2 == 0 ? 1 : 0;
            PlaceMapEffect(session, 0, 383, Feet[foot][0], Feet[foot][1], 0.0, 20, 0, true);
            RequestKindSound(kBkFootSound, x);
        }
        break;
    }
    case 0x20000:
    case 0x25000:
    case 0x30000: {
        // A reaction pose lasts 64 frames and then hands over to idle, well before the 145 ticks
        // of WallRecoil are over.
        if (f > 64) {
            actionCode = 0;
            AnimateIdle();
            break;
        }
        const double k = std::min(f / 60.0, 1.0);
        // The recoil strength rises to about 0.95 by frame 12 (k = 0.2), then fades to 0 at frame
        // 60.
        const double v = Cos(k * kPi / 2.0) * std::min(5.0 * k, 1.0);
        BodyYaw = -0.21 * v;
        Turn(a0.Angle, 0.25 - 0.39 * v, 0.9);
        Ease(a0.Reach, 1.3 * v + 0.8, 0.9);
        Ease(a0.Lift, -0.15 * v, 0.54);
        Turn(a1.Angle, 0.15 * v + 0.25, 0.9);
        Ease(a1.Reach, 0.9 * v + 0.8, 0.9);
        Ease(a1.Lift, -0.28 * v, 0.54);
        break;
    }
    // Falls in two stages: arm 1 and the body sink in frames 0 to 14, arm 0 follows in frames 49
    // to 75. Nothing is written in between or afterwards, so the pose stays as it is.
    case 0x90000:
        if (f < 15) {
            Step(BodyRoll, 0.05, 0.019);
            Step(BodyPitch, 0.04, 0.019);
            Step(BodyLift, -0.2, 0.02);
            Turn(a1.Angle, 0.2, 0.05);
            Ease(a1.Reach, 0.03, 0.05);
            Step(a1.Lift, -0.45, 0.015);
        } else if (f >= 49 && f <= 75) {
            Step(BodyPitch, -0.04, 0.019);
            Step(BodyLift, -0.4, 0.02);
            Turn(a0.Angle, -0.03, 0.05);
            Ease(a0.Reach, 0.9, 0.05);
            Step(a0.Lift, -0.55, 0.008);
        }
        if (f == 15 || f == 64) RequestKindSoundNear(kBkLandSound, x, y);
        break;
    default: AnimateIdle(); break;
    }
}

void ENK_BAKETSU::LocalToWorld(BaketsuArm& arm) {
    const double a = kTwoPi * arm.Angle;
    const double P = Cos(a) * arm.Reach;
    // The 1.12 places the hand's rest point just outside the body's rim of radius 1, even when
    // Reach is 0.
    const double Q = Sin(a) * arm.Reach + 1.12;
    const double L = arm.Lift;
    arm.Hand[0] = x + AxisU[0] * P + arm.Side * (AxisV[0] * Q + AxisW[0] * L);
    arm.Hand[1] = y + AxisU[1] * P + arm.Side * (AxisV[1] * Q + AxisW[1] * L);
    arm.Hand[2] = z + 1.2 * BodyScale + AxisU[2] * P + AxisV[2] * Q + AxisW[2] * L;
}

// Feet follow FeetYaw, not the body axes, so they stay level when the body tilts. Both swing on
// pivots on the opposite side of the body; with Gait 0 a foot stands 2.3 - 1.5 = 0.8 body scales
// out to its side.
void ENK_BAKETSU::ComputeSidePoints() {
    const double S = BodyScale;
    const double g = kTwoPi * FeetYaw;
    const double fwd[2] = {S * Cos(g), S * Sin(g)};
    const double side[2] = {S * Cos(g + kPi / 2.0), S * Sin(g + kPi / 2.0)};
    for (int i = 0; i < 2; ++i) {
        const double k = i == 0 ? 1.0 : -1.0;
        const double pivot[2] = {x - 1.5 * k * side[0] - 0.02 * fwd[0], y - 1.5 * k * side[1] - 0.02 * fwd[1]};
        // k mirrors the swing, so one foot goes forward as the other goes back. Gait 1 turns them
        // by 0.06 turns, about 0.85 body scales along the feet's heading.
        const double w = kTwoPi * 0.06 * Gait;
        for (int c = 0; c < 2; ++c) {
            Feet[i][c] = pivot[c] + 2.3 * k * (Sin(w) * fwd[c] + Cos(w) * side[c]);
            // The tiny extra angle puts the toe point about 0.009 body scales ahead of the foot on
            // both sides. DrawShadowPart needs that gap to find the print's direction.
            const double w2 = w + 0.004 * k;
            Toes[i][c] = pivot[c] + 2.3 * k * (Sin(w2) * fwd[c] + Cos(w2) * side[c]);
        }
    }
}

// The order matters: AnimateBody sets the angles, ComputeAxes turns them into axes, and
// LocalToWorld reads those axes. Swapping them would place the hands with the axes of the previous
// tick.
void ENK_BAKETSU::PostureStep(DungeonSession* session) {
    AnimateBody(session);
    ComputeAxes();
    LocalToWorld(Arms[0]);
    LocalToWorld(Arms[1]);
    ComputeSidePoints();
}

// U points forward and rises with pitch; V points sideways and rises with roll. Both have length
// BodyScale.
void ENK_BAKETSU::ComputeAxes() {
    const double S = BodyScale;
    const double a = kTwoPi * BodyYaw, b = kTwoPi * BodyPitch, c = kTwoPi * BodyRoll;
    const double u[3] = {Cos(a) * Cos(b), Sin(a) * Cos(b), Sin(b)};
    const double v[3] = {Cos(a + kPi / 2.0) * Cos(c), Sin(a + kPi / 2.0) * Cos(c), Sin(c)};
    const double sb = Sin(b), sc = Sin(c);
    for (int i = 0; i < 3; ++i) {
        AxisU[i] = S * u[i];
        AxisV[i] = S * v[i];
    }
    // W is the vertical with its parts along u and v taken out, scaled to the prism's height, so
    // the body leans with pitch and roll. Upright it is (0, 0, 2.9 * S).
    AxisW[0] = 2.9 * S * -(sb * u[0] + sc * v[0]);
    AxisW[1] = 2.9 * S * -(sb * u[1] + sc * v[1]);
    AxisW[2] = 2.9 * S * (1.0 - sb * sb - sc * sc);
}
