// The heroine's pose tables: for each pose (the action code less its frame
// count) the picture set, the frame length, the picture sequence and what
// happens past its end. SelectPoseFrame picks the picture of an action code
// without drawing anything, and rewinds a long-running frame count.
#pragma once

#include <cstdint>

enum class PoseSet : uint8_t {
    Normal, WalkRun, Damage, BackDamage, Down, Flow, Wakeup, Crouch, Ko, Ya, Fly, Wait0, Wait1, Punch, Attack,
    Sliding, Dash,
};

// Where the held rod or item goes for a pose (heroine 1 only).
enum class PoseHeld : uint8_t {
    None,
    Standing,   // PlaceHeldItem, entry d, code the hand pose counter
    Distress,   // PlaceHeldItem, entry 8 + 3d + min(picture, 2), code 0
    Running,    // PlaceHeldItem, entry 32 + 12d + i
    Hit,        // PlaceHeldItem, entry 128 + 2d + i, code 0
    FlungRod,   // rod picture 2, entry 144 + 3q + picture
    Voice,      // SetHeldItemSprite, entry 156 + i
    Voice2,     // SetHeldItemSprite, entry 156 + i - 5 from index 5 on
    Fly,        // SetHeldItemSprite, entry 176 + (PlayFrame mod 6) div 3
    Wait0,      // SetHeldItemSprite, entry 178 + picture
    Wait1,      // SetHeldItemSprite, entry 182 + i
};

enum PoseFlag : uint8_t {
    kPoseMirrorD3To5 = 1,  // mirrored for directions 3-5 (heroine 1's defeat)
    kPoseNoMirror = 2,     // heroine 0 shows it unmirrored whatever the direction
    kPoseQuadrant = 4,     // the set is indexed by quadrant, not direction
};

constexpr int kAnyPose = -1;  // the standing row: every pose not listed
constexpr int kWalkPose = 0x5000;
constexpr int kRunPose = 0x10000;
constexpr int kPoseRewindFrom = 2384;

struct PoseRow {
    int pose;
    PoseSet set;
    int frameLength;  // 0: the walking and running length
    const int8_t* sequence;
    int count;
    int loopStart;  // -1: held at the last entry
    int loopPeriod;
    uint8_t flags;
    PoseHeld held;
};

struct PoseFrame {
    const PoseRow* row;
    int frameLength;  // the length used (walking and running: from the speed)
    int rawIndex;     // frame count div length
    int index;        // after the end rule
    int picture;      // the sequence entry shown
    int actionCode;   // the action code, rewound when it ran long
};

// The row of a pose of heroine 0 or 1 (any other heroine: heroine 1's).
const PoseRow& PoseRowOf(int heroine, int pose);
// The walking or running frame length for the heroine's speed factor.
int WalkFrameLength(int heroine, int pose, double speedFactor);
// The picture for an action code; frame counts from 2384 on that the end
// rule moved are rewound so the same picture stays.
PoseFrame SelectPoseFrame(int heroine, int actionCode, double speedFactor);
