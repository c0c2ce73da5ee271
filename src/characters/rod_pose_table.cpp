// Where the heroine's hand holds the rod in each of her 186 animation frames,
// and the extra offset of a held item per hand pose. Frames: 0-7 standing,
// 8-31 distress, 32-127 the eight running cycles of 12, 128-143 hit, 144-155
// the flung rod, 156-185 voice, hand and idle poses.
#include "characters/status_draw.h"

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double Rad(double degrees) { return degrees * kPi / 180.0; }

struct PoseDeg {
    int dx, dy;
    double degrees;
};

// Standing (0-7).
constexpr PoseDeg kStanding[8] = {{7, -33, 85.7},  {2, -35, 117.8}, {-1, -35, 126.1}, {-6, -33, 95.0},
                                  {-8, -31, 80.0}, {-4, -30, 60.0}, {3, -30, 55.0},   {8, -31, 70.0}};
// The first frame of each running cycle, by direction, and the swing.
constexpr PoseDeg kRunFirst[8] = {{8, -31, 80.0},  {3, -33, 105.0}, {-2, -34, 125.0}, {-7, -32, 100.0},
                                  {-9, -30, 78.0}, {-5, -29, 58.0}, {2, -29, 50.0},   {7, -30, 65.0}};
constexpr double kRunSwing[8] = {7.0, 11.0, 14.0, 11.0, 7.0, 11.0, 14.0, 11.0};
// Small per-frame corrections of the running offsets: (frame in the cycle, dx, dy).
struct Nudge {
    int k, dx, dy;
};
constexpr Nudge kRunNudges[] = {{2, 0, 1}, {3, 1, 2}, {4, 0, 1}, {8, 0, 1}, {9, -1, 2}, {10, 0, 1}};

struct Filler {
    Filler() {
        for (int f = 0; f < 8; ++f) Set(f, kStanding[f]);
        // Distress: the standing poses lowered and drooping, three times.
        for (int f = 8; f < 32; ++f) {
            const PoseDeg& s = kStanding[f % 8];
            Set(f, {s.dx, s.dy + 4 + (f - 8) / 8, s.degrees - 20.0});
        }
        for (int run = 0; run < 8; ++run) {
            const int first = 32 + run * 12;
            for (int k = 0; k < 12; ++k) {
                HandPose& p = RodPoseTable[first + k];
                p.dx = kRunFirst[run].dx;
                p.dy = kRunFirst[run].dy;
                p.angle = Rad(kRunFirst[run].degrees) + Rad(kRunSwing[run]) * std::sin(2.0 * kPi * k / 12.0);
            }
            for (const Nudge& n : kRunNudges) {
                RodPoseTable[first + n.k].dx += n.dx;
                RodPoseTable[first + n.k].dy += n.dy;
            }
        }
        // Hit: thrown back, two frames per direction.
        for (int f = 128; f < 144; ++f) {
            const PoseDeg& s = kStanding[(f - 128) / 2];
            Set(f, {s.dx - 2, s.dy + 3, s.degrees + 25.0});
        }
        // The flung rod: a turn in twelve steps.
        for (int f = 144; f < 156; ++f) Set(f, {0, -28, 30.0 * (f - 144)});
        // Voice, hand and idle poses: the rod raised, then held low.
        for (int f = 156; f < 186; ++f) {
            const int k = f - 156;
            Set(f, k < 15 ? PoseDeg{5 - k / 3, -38 + k / 5, 100.0 + 2.0 * k} : PoseDeg{6, -29, 70.0 - (k - 15)});
        }
    }
    static void Set(int f, const PoseDeg& p) { RodPoseTable[f] = {p.dx, p.dy, Rad(p.degrees)}; }
};
}  // namespace

HandPose RodPoseTable[kRodPoseCount];
namespace {
const Filler g_filler;
}

const HandPose& RodPoseAt(int frame) { return RodPoseTable[frame >= 0 && frame < kRodPoseCount ? frame : 0]; }

const HandOffset HandOffsetTable[kHandPoseCount * kHandFrameCount] = {
    {-8, 2},   {-8, 3},   {-8, 5},   {-8, 4},   {-8, 2},   {-8, 1},   {-8, 2},   {-8, 3},   {-8, 5},
    {-8, 4},   {-8, 2},   {-8, 1},   {-12, 2},  {-12, 3},  {-12, 5},  {-12, 4},  {-12, 2},  {-12, 3},
    {-12, 4},  {-12, 5},  {-12, 7},  {-12, 6},  {-12, 4},  {-12, 3},  {0, 2},    {0, 3},    {0, 4},
    {0, 2},    {0, 1},    {0, 1},    {0, 2},    {0, 3},    {0, 4},    {0, 2},    {0, 1},    {0, 1},
    {1, 1},    {1, 2},    {1, 4},    {1, 3},    {1, 2},    {1, 1},    {1, 1},    {1, 2},    {1, 4},
    {1, 3},    {1, 2},    {1, 1},    {-7, 1},   {-7, 0},   {-7, -1},  {-7, -1},  {-7, 1},   {-7, 3},
    {-7, 5},   {-7, 2},   {-7, 0},   {-7, -1},  {-7, 1},   {-7, 3},
};
