// Movers: the objects event scripts move on screen (the twelve event
// pictures and the message window). A mover rests at (x, y) with a scale;
// a motion takes it to its target over `motionLength` frames along an easing
// curve, and a motion pattern (hop, shiver, blink …) adds its own looping
// displacement on top. It is drawn at (x + offsetX, y + offsetY) with
// scale × scaleFactor, pictures also turned by `rotation`.
#pragma once

#include <cstdint>

// The easing curves of a motion.
enum EvEase : uint16_t { kEaseLinear = 0, kEaseSin = 1, kEaseCos = 2, kEaseSin2 = 3 };

// The looping motion patterns.
enum EvPattern : uint16_t {
    kPatternNone = 0, kPatternHop = 1, kPatternScary = 2, kPatternFly = 3, kPatternCar = 4,
    kPatternScary2 = 5, kPatternAnger = 6, kPatternLovely = 7, kPatternBlink = 8,
};

// 65535 in a 16-bit counter: idle (read as signed it is -1).
constexpr uint16_t kEvIdle16 = 65535;
// Frame counts from scripts are held to this, since the 16-bit counters are
// compared as signed values.
constexpr int kEvMaxFrames = 32767;

class EvMover {
public:
    EvMover() = default;
    // Movers copy whole: menus keep a copy of the message window, and the
    // picture commands copy pictures.
    EvMover(const EvMover&) = default;
    EvMover& operator=(const EvMover&) = default;
    virtual ~EvMover() = default;
    // Shown at all (a picture with a state, a window that is open).
    virtual bool IsVisible() const = 0;
    // Ends the running motion at once (pictures also end their fades).
    virtual void FinishMotion(bool keepOneFrame) = 0;
    virtual int GetBaseX() const = 0;
    virtual int GetBaseY() const = 0;
    virtual double GetBaseScale() const = 0;

    // Puts the mover at rest at its base position and scale, with no motion
    // and no pattern.
    void BeginMotion();
    // Ends the motion at its target (a scale held to at least 0.001) and a
    // pattern with a positive count; an endless pattern keeps running.
    void JumpToTarget();

    int x = 0, y = 0;             // where the running motion started; the resting place
    double scale = 1.0;           // scale where the motion started; the resting scale
    int offsetX = 0, offsetY = 0; // this frame's displacement by motion and pattern
    double scaleFactor = 1.0;     // this frame's multiplier of scale
    double rotation = 0.0;        // this frame's rotation in turns
    int targetX = 0, targetY = 0;
    double targetScale = 1.0;
    uint16_t motionFrame = 0;          // frames since the motion started
    uint16_t motionLength = kEvIdle16; // kEvIdle16: no motion; 0 after one ended
    uint16_t ease = kEaseLinear;
    uint16_t patternClock = kEvIdle16; // frames counted by the pattern
    int16_t patternCount = 0;          // repetitions left; 0 none; negative endless
    uint16_t pattern = kPatternNone;
};

// One frame of motion: offsets, scale factor and rotation anew from the
// eased motion, the snap to the target on its last frame, then the motion
// pattern's part.
void StepEvMoverMotion(EvMover& mover);
