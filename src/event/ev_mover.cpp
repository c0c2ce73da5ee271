#include "event/ev_mover.h"

#include "core/angle.h"
#include "event/motion_patterns.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kHalfPi = std::numbers::pi / 2.0;
constexpr double kMinScale = 0.001;

// The eased share 0 … 1 of a motion at t = frame / length.
double Eased(int ease, double t) {
    switch (ease) {
        case kEaseSin: return TableSin(std::clamp(t, 0.0, 1.0) * kHalfPi);
        case kEaseCos: return (1.0 - TableCos(std::numbers::pi * t)) / 2.0;
        case kEaseSin2: {
            const double u = std::clamp(t * kHalfPi, 0.0, 1.0);
            const double s = TableSin(u * kHalfPi);
            return 1.0 - (1.0 - s) * (1.0 - s);
        }
        default: return t;
    }
}

// An offset from a share of a distance, truncated toward zero and held to
// the int range.
int OffsetOf(int from, int to, double share) {
    const double d = (static_cast<double>(to) - from) * share;
    return static_cast<int>(std::clamp(d, -2.0e9, 2.0e9));
}
}  // namespace

void EvMover::BeginMotion() {
    x = targetX = GetBaseX();
    y = targetY = GetBaseY();
    scale = targetScale = GetBaseScale();
    scaleFactor = 1.0;
    offsetX = offsetY = 0;
    rotation = 0.0;
    motionFrame = 0;
    motionLength = kEvIdle16;
    ease = kEaseLinear;
    patternClock = kEvIdle16;
    patternCount = 0;
    pattern = kPatternNone;
}

void EvMover::JumpToTarget() {
    x = targetX;
    y = targetY;
    scale = std::max(targetScale, kMinScale);
    motionFrame = 0;
    motionLength = kEvIdle16;
    ease = kEaseLinear;
    if (pattern > 0 && patternCount > 0) {
        patternClock = kEvIdle16;
        pattern = kPatternNone;
        patternCount = 0;
    }
}

void StepEvMoverMotion(EvMover& m) {
    m.scaleFactor = 1.0;
    m.rotation = 0.0;
    m.offsetX = m.offsetY = 0;
    const auto frame = static_cast<int16_t>(m.motionFrame);
    const auto length = static_cast<int16_t>(m.motionLength);
    if (frame < length && length > 0) {
        const double f = Eased(m.ease, static_cast<double>(frame) / length);
        m.offsetX = OffsetOf(m.x, m.targetX, f);
        m.offsetY = OffsetOf(m.y, m.targetY, f);
        // Geometric, toward the scale the motion will snap to (so a target
        // of 0 or less never takes a root of a negative ratio).
        if (m.scale != m.targetScale) {
            m.scaleFactor = std::pow(std::max(m.targetScale, kMinScale) / std::max(m.scale, kMinScale), f);
        }
    } else if (m.motionFrame == length) {
        // The frame counts up to 65535 while "no motion" reads -1: an idle
        // mover never snaps, however long it rests.
        m.x = m.targetX;
        m.y = m.targetY;
        m.scale = std::max(m.targetScale, kMinScale);
        m.motionLength = 0;
    }
    ++m.motionFrame;
    if (m.patternCount != 0) StepMotionPattern(m);
}
