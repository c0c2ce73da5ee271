/*
 * Turns an action code into the picture to show, using one constant table per heroine.
 * SelectPoseFrame splits the code into a pose and a frame count, PoseRowOf finds the row for the
 * pose, and EndRule folds the running index back into that row's sequence. Walking and running
 * take their frame length from the speed instead of the row. No state is kept here, so a rewound
 * frame count takes effect only if the caller stores the returned action code.
 */
#include "characters/player_poses.h"

#include <iterator>

namespace {
using S = PoseSet;
using H = PoseHeld;

// Sequences.
constexpr int8_t kKoLyingH1[] = {4, 5, 6, 6, 6, 6, 7, 6, 6, 7, 6, 6};
constexpr int8_t kFirst5[] = {0, 1, 2, 3, 4};
constexpr int8_t kWait0[] = {0, 1, 2, 1};
constexpr int8_t kFirst4[] = {0, 1, 2, 3};
constexpr int8_t kYa2H1[] = {4, 5, 6, 7, 8, 9, 10, 11, 12};
constexpr int8_t kZero[] = {0};
// The crouch rows loop from entry 6 with period 14: entries 0 to 5 play once, then 6 to 19 repeat.
constexpr int8_t kCrouch[] = {0, 1, 2, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 5, 6, 3, 3, 3, 3, 3};
constexpr int8_t kFirst3[] = {0, 1, 2};
constexpr int8_t kFirst2[] = {0, 1};
// At the row's 6 frames per entry, picture 0 stays for 42 frames and picture 1 shows for 6.
constexpr int8_t kStandH1[] = {0, 0, 0, 0, 0, 0, 0, 1};
constexpr int8_t kWalk[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr int8_t kAttack64[] = {3, 4, 5, 6, 7};
constexpr int8_t kAttack65[] = {8};
constexpr int8_t kAttack66[] = {9, 10, 11, 12, 13, 14};
constexpr int8_t kAttack67[] = {15, 16, 17};
constexpr int8_t kAttack68[] = {18, 19, 20, 21, 22, 23};
constexpr int8_t kAttack70[] = {24};
constexpr int8_t kPunch61[] = {1, 2, 3};
constexpr int8_t kDash73[] = {9, 5, 6, 7, 8};
constexpr int8_t kDash75[] = {2, 3};
constexpr int8_t kDash76[] = {4, 5, 6, 7, 8};
constexpr int8_t kKoLyingH0[] = {10, 10, 11, 11, 12, 12, 13, 13, 12, 12, 13, 13, 12, 12, 13, 13,
                                 12, 12, 13, 13, 14, 15, 16, 17};
constexpr int8_t kKoFallH0[] = {0, 0, 1, 2, 3, 4, 5, 5, 5, 6, 7, 8, 9};
constexpr int8_t kYa2H0[] = {4, 5, 6, 7, 8, 9, 4, 5, 0, 1, 2, 3};
constexpr int8_t kStandH0[] = {0, 1, 2, 0, 0, 3, 2, 0};

// Fills the sequence and count fields together, so the count follows the array when entries are
// added or removed.
#define SEQ(a) a, static_cast<int>(std::size(a))

// The kAnyPose row must stay last, because PoseRowOf returns the last row when nothing matches.
// For a looping row, loopStart plus loopPeriod must not exceed the sequence length, or EndRule
// would return an index past its end.
constexpr PoseRow kHeroine1[] = {
    {0x91000, S::Ko, 7, SEQ(kKoLyingH1), 2, 10, kPoseMirrorD3To5, H::None},
    {0x90000, S::Ko, 6, SEQ(kFirst5), -1, 0, kPoseMirrorD3To5, H::None},
    {0x100000, S::Wait0, 7, SEQ(kWait0), -1, 0, kPoseNoMirror, H::Wait0},
    {0x101000, S::Wait1, 7, SEQ(kFirst4), -1, 0, kPoseNoMirror, H::Wait1},
    {0x40000, S::Ya, 7, SEQ(kFirst4), -1, 0, 0, H::Voice},
    {0x41000, S::Ya, 7, SEQ(kYa2H1), -1, 0, 0, H::Voice2},
    {0x42000, S::Fly, 6, SEQ(kZero), -1, 0, 0, H::Fly},
    {0x50000, S::Crouch, 5, SEQ(kCrouch), 6, 14, 0, H::Distress},
    {0x25000, S::Flow, 7, SEQ(kFirst3), 1, 2, kPoseQuadrant, H::FlungRod},
    {0x26000, S::Down, 5, SEQ(kFirst3), -1, 0, kPoseQuadrant, H::None},
    {0x27000, S::Wakeup, 5, SEQ(kZero), -1, 0, kPoseQuadrant, H::None},
    {0x21000, S::BackDamage, 7, SEQ(kFirst2), -1, 0, 0, H::None},
    {0x20000, S::Damage, 7, SEQ(kFirst2), -1, 0, 0, H::Hit},
    {kRunPose, S::WalkRun, 0, SEQ(kWalk), 0, 12, 0, H::Running},
    {kWalkPose, S::WalkRun, 0, SEQ(kWalk), 0, 12, 0, H::Running},
    {kAnyPose, S::Normal, 6, SEQ(kStandH1), 0, 8, 0, H::Standing},
};

// The attack rows walk through one picture set in consecutive stretches: 0 to 2, 3 to 7, 8, 9 to
// 14, 15 to 17, 18 to 23, then 24. Inserting a picture into that set shifts the numbers in the
// sequences behind it.
constexpr PoseRow kHeroine0[] = {
    {0x63000, S::Attack, 5, SEQ(kFirst3), -1, 0, 0, H::None},
    {0x64000, S::Attack, 3, SEQ(kAttack64), -1, 0, 0, H::None},
    {0x65000, S::Attack, 5, SEQ(kAttack65), -1, 0, 0, H::None},
    {0x66000, S::Attack, 3, SEQ(kAttack66), -1, 0, 0, H::None},
    {0x67000, S::Attack, 5, SEQ(kAttack67), -1, 0, 0, H::None},
    {0x68000, S::Attack, 3, SEQ(kAttack68), -1, 0, 0, H::None},
    {0x70000, S::Attack, 5, SEQ(kAttack70), -1, 0, 0, H::None},
    {0x60000, S::Punch, 5, SEQ(kZero), -1, 0, 0, H::None},
    {0x61000, S::Punch, 4, SEQ(kPunch61), -1, 0, 0, H::None},
    {0x72000, S::Sliding, 3, SEQ(kFirst2), 0, 2, 0, H::None},
    {0x73000, S::Dash, 5, SEQ(kDash73), -1, 0, 0, H::None},
    {0x74000, S::Dash, 6, SEQ(kFirst2), -1, 0, 0, H::None},
    {0x75000, S::Dash, 3, SEQ(kDash75), 0, 2, 0, H::None},
    {0x76000, S::Dash, 5, SEQ(kDash76), -1, 0, 0, H::None},
    {0x91000, S::Ko, 8, SEQ(kKoLyingH0), -1, 0, 0, H::None},
    {0x90000, S::Ko, 7, SEQ(kKoFallH0), -1, 0, 0, H::None},
    {0x100000, S::Wait0, 7, SEQ(kWait0), -1, 0, kPoseNoMirror, H::None},
    {0x101000, S::Wait0, 7, SEQ(kWait0), -1, 0, kPoseNoMirror, H::None},
    {0x40000, S::Ya, 6, SEQ(kFirst4), -1, 0, kPoseNoMirror, H::None},
    {0x41000, S::Ya, 6, SEQ(kYa2H0), -1, 0, kPoseNoMirror, H::None},
    {0x42000, S::Fly, 6, SEQ(kZero), -1, 0, kPoseNoMirror, H::None},
    {0x50000, S::Crouch, 5, SEQ(kCrouch), 6, 14, 0, H::None},
    {0x25000, S::Flow, 7, SEQ(kFirst3), 1, 2, kPoseQuadrant, H::None},
    {0x26000, S::Down, 5, SEQ(kFirst4), -1, 0, kPoseQuadrant, H::None},
    {0x27000, S::Wakeup, 5, SEQ(kZero), -1, 0, kPoseQuadrant, H::None},
    {0x20000, S::Damage, 7, SEQ(kFirst2), -1, 0, 0, H::None},
    {0x21000, S::BackDamage, 7, SEQ(kFirst2), -1, 0, 0, H::None},
    {kRunPose, S::WalkRun, 0, SEQ(kWalk), 0, 12, 0, H::None},
    {kWalkPose, S::WalkRun, 0, SEQ(kWalk), 0, 12, 0, H::None},
    {kAnyPose, S::Normal, 10, SEQ(kStandH0), 0, 8, 0, H::None},
};
#undef SEQ

// A row without a loop holds its last entry: with 5 entries, index 9 becomes 4. A looping row
// wraps: for the crouch, index 25 becomes 6 + 19 % 14 = 11.
int EndRule(const PoseRow& row, int i) {
    if (i < row.count) return i;
    if (row.loopStart < 0) return row.count - 1;
    return row.loopStart + (i - row.loopStart) % row.loopPeriod;
}
}  // namespace

// Scans the table in order, so the first row with the pose wins. The reference points into a
// constant table and stays valid for the whole run.
const PoseRow& PoseRowOf(int heroine, int pose) {
    const PoseRow* begin = heroine == 0 ? std::begin(kHeroine0) : std::begin(kHeroine1);
    const PoseRow* end = heroine == 0 ? std::end(kHeroine0) : std::end(kHeroine1);
    for (const PoseRow* row = begin; row != end; ++row)
        if (row->pose == pose) return *row;
    return *(end - 1);
}

int WalkFrameLength(int heroine, int pose, double speedFactor) {
    // Written as a negated comparison so that a NaN speed is caught along with zero and negative
    // ones.
    if (!(speedFactor > 0.0)) return 0;
    const double k = pose == kRunPose ? (heroine == 0 ? 18.0 : 15.0) : (heroine == 0 ? 28.0 : 26.0);
    const double frames = k / speedFactor;
    // A tiny speed factor would give a length too large for the int conversion below; such a walk
    // counts as standing on its first picture.
    if (frames >= 1e9) return 0;
    // Cuts to whole frames before the division: heroine 0 walking at factor 1.0 gets 28 / 6 = 4,
    // heroine 1 running gets 15 / 6 = 2. A high speed can also reach 0.
    return static_cast<int>(frames) / 6;
}

PoseFrame SelectPoseFrame(int heroine, int actionCode, double speedFactor) {
    // The low 12 bits are the frame count, the rest is the pose: 0x5007D is pose 0x50000 at frame
    // 125.
    const int pose = actionCode & ~0xFFF, f = actionCode & 0xFFF;
    const PoseRow& row = PoseRowOf(heroine, pose);
    // Filled with the first picture and the unchanged code up front, so the early return for
    // length 0, which also guards the division, gives a complete result.
    PoseFrame out{&row, row.frameLength, 0, 0, row.sequence[0], actionCode};
    if (row.set == PoseSet::WalkRun) out.frameLength = WalkFrameLength(heroine, pose, speedFactor);
    if (out.frameLength <= 0) return out;  // picture 0, nothing rewound
    out.rawIndex = f / out.frameLength;
    out.index = EndRule(row, out.rawIndex);
    out.picture = row.sequence[out.index];
    // Rewinding starts well before the count reaches 4096 and would carry into the pose bits.
    // Crouch frame 2384 at length 5 has raw index 476 and index 14, so 462 * 5 = 2310 frames come
    // off; frame 74 has the same index and the same remainder.
    if (f >= kPoseRewindFrom && out.index != out.rawIndex)
        out.actionCode = actionCode + (out.index - out.rawIndex) * out.frameLength;
    return out;
}
