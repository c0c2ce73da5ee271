// The heroine's pose tables: picture selection, end rules and the rewind of
// long-running frame counts, without drawing.
#include "characters/player_poses.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Checks which picture a pose shows on each frame, how its sequence ends or loops, and when a
// long-running count is wound back. A code is the pose with the frame count in its low twelve
// bits, and SelectPoseFrame works from the code, the heroine and the speed factor passed in.
// Pictures raises the count frame by frame and collects the chosen pictures; EveryNth thins them
// to one entry per frame length, so that they can be compared with a short list.
std::vector<int> Pictures(int heroine, int pose, int frames, double speed = 1.0) {
    std::vector<int> out;
    for (int f = 0; f < frames; ++f) out.push_back(SelectPoseFrame(heroine, pose + f, speed).picture);
    return out;
}
// Takes entries 0, n, 2n and so on. n must be above 0, as the loop advances by it.
std::vector<int> EveryNth(const std::vector<int>& v, int n) {
    std::vector<int> out;
    for (size_t i = 0; i < v.size(); i += n) out.push_back(v[i]);
    return out;
}

TEST(PlayerPosesTest, IdleRewindKeepsTheLastPicture) {
    // An idle picture lasts 7 frames, so 2400 gives index 342 with 6 frames left over. The loop
    // brings the index to 3 and the count back to 3 * 7 + 6 = 27, which keeps both the picture and
    // the time it has been shown.
    const PoseFrame p = SelectPoseFrame(1, 0x100000 + 2400, 1.0);
    EXPECT_EQ(p.rawIndex, 342);
    EXPECT_EQ(p.index, 3);
    EXPECT_EQ(p.picture, 1);
    EXPECT_EQ(p.actionCode, 0x100000 + 27);
    EXPECT_EQ(SelectPoseFrame(1, 0x100000 + 27, 1.0).picture, 1);
    // Below 2384 the counter keeps running.
    EXPECT_EQ(SelectPoseFrame(1, 0x100000 + 2383, 1.0).actionCode, 0x100000 + 2383);
    // A loop that did not move the index is not rewound.
    EXPECT_EQ(SelectPoseFrame(1, 0x50000 + 99, 1.0).actionCode, 0x50000 + 99);
}

TEST(PlayerPosesTest, SequencesAndEndRules) {
    // The tails of the lists show the end rules: 0x90000 stays on picture 4, 0x72000 starts over
    // with 0, 1, and 0x25000 shows 0 once and then repeats 1, 2.
    struct Case {
        int heroine, pose, length;
        std::vector<int> pictures;  // one per frame length, from frame 0
    } cases[] = {
        {1, 0x91000, 7, {4, 5, 6, 6, 6, 6, 7, 6, 6, 7, 6, 6, 6, 6, 6, 6, 7, 6, 6, 7, 6, 6, 6}},
        {1, 0x90000, 6, {0, 1, 2, 3, 4, 4, 4}},
        {1, 0x50000, 5, {0, 1, 2, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 5, 6, 3, 3, 3, 3, 3, 4, 4}},
        {1, 0x25000, 7, {0, 1, 2, 1, 2, 1, 2}},
        {1, 0x41000, 7, {4, 5, 6, 7, 8, 9, 10, 11, 12, 12}},
        {1, 0x123000, 6, {0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
        {0, 0x91000, 8, {10, 10, 11, 11, 12, 12, 13, 13, 12, 12, 13, 13, 12, 12, 13, 13, 12, 12, 13, 13, 14, 15, 16, 17, 17}},
        {0, 0x41000, 6, {4, 5, 6, 7, 8, 9, 4, 5, 0, 1, 2, 3, 3}},
        {0, 0x0, 10, {0, 1, 2, 0, 0, 3, 2, 0, 0, 1}},
        {0, 0x72000, 3, {0, 1, 0, 1}},
        {0, 0x73000, 5, {9, 5, 6, 7, 8, 8}},
        {0, 0x65000, 5, {8, 8}},
    };
    for (const Case& c : cases) {
        // Length times list size frames are played, so the thinned result has exactly one entry
        // per expected picture.
        const auto all = Pictures(c.heroine, c.pose, c.length * static_cast<int>(c.pictures.size()));
        EXPECT_EQ(EveryNth(all, c.length), c.pictures) << c.heroine << " " << std::hex << c.pose;
    }
}

TEST(PlayerPosesTest, WalkingAndRunningLengthFollowTheSpeedFactor) {
    EXPECT_EQ(WalkFrameLength(0, kRunPose, 1.0), 3);   // 18 div 6
    EXPECT_EQ(WalkFrameLength(0, kWalkPose, 1.0), 4);  // 28 div 6
    EXPECT_EQ(WalkFrameLength(1, kRunPose, 0.87), 2);  // trunc(17.24) div 6
    EXPECT_EQ(WalkFrameLength(1, kWalkPose, 0.87), 4); // trunc(29.9) div 6
    // A factor of 0 or below gives length 0. The factor of 100 further down gets there too, by
    // shrinking the length to nothing.
    EXPECT_EQ(WalkFrameLength(1, kRunPose, 0.0), 0);
    EXPECT_EQ(WalkFrameLength(1, kRunPose, -1.0), 0);
    // A 12-picture loop; length 0 shows picture 0 and rewinds nothing.
    const auto run = Pictures(0, kRunPose, 3 * 14);
    EXPECT_EQ(EveryNth(run, 3), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 1}));
    const PoseFrame still = SelectPoseFrame(1, kRunPose + 3000, 100.0);
    EXPECT_EQ(still.picture, 0);
    EXPECT_EQ(still.actionCode, kRunPose + 3000);
    const PoseFrame rewound = SelectPoseFrame(0, kRunPose + 2400, 1.0);
    // One loop is 12 pictures of 3 frames, 36 in all. 2400 % 36 is 24, so the count restarts at
    // picture 8.
    EXPECT_EQ(rewound.actionCode & 0xFFF, 2400 % 36);
}

TEST(PlayerPosesTest, RowsCarryTheirSetsAndFlags) {
    EXPECT_EQ(PoseRowOf(1, 0x25000).set, PoseSet::Flow);
    EXPECT_TRUE(PoseRowOf(1, 0x26000).flags & kPoseQuadrant);
    EXPECT_TRUE(PoseRowOf(1, 0x90000).flags & kPoseMirrorD3To5);
    EXPECT_TRUE(PoseRowOf(0, 0x40000).flags & kPoseNoMirror);
    // The same pose code draws from a different set for each heroine.
    EXPECT_EQ(PoseRowOf(0, 0x101000).set, PoseSet::Wait0);
    EXPECT_EQ(PoseRowOf(1, 0x101000).set, PoseSet::Wait1);
    EXPECT_EQ(PoseRowOf(1, 0x20000).held, PoseHeld::Hit);
    EXPECT_EQ(PoseRowOf(1, 0x77000).set, PoseSet::Normal);
    EXPECT_EQ(PoseRowOf(0, 0x5000).set, PoseSet::WalkRun);
}
}  // namespace
