#include "enemies/windy_laser.h"

#include "characters/mg_record.h"
#include "core/angle.h"
#include "core/rounding.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

struct Point {
    double x, y;
};

Point Along(Point p, double distance, double angle) {
    return {p.x + distance * TableCos(angle), p.y + distance * TableSin(angle)};
}

Point Mix(Point a, Point b, double u, double t) { return {u * a.x + t * b.x, u * a.y + t * b.y}; }

// A cubic Bézier point by de Casteljau's scheme.
Point Bezier(Point q0, Point q1, Point q2, Point q3, double t) {
    const double u = 1.0 - t;
    const Point l01 = Mix(q0, q1, u, t), l12 = Mix(q1, q2, u, t), l23 = Mix(q2, q3, u, t);
    return Mix(Mix(l01, l12, u, t), Mix(l12, l23, u, t), u, t);
}

constexpr int kLoopFrames = 60;
constexpr double kPi = std::numbers::pi;

// What a laser's path takes from its shape alone, whatever the age: the
// loop's two control points and, for the fan laser, its arc to the target
// (the step count n and the controls of the curve). A trail asks for some
// twenty ages of one laser in a row, so the last shape's are kept.
struct Controls {
    WindyLaserShape shape;
    bool valid = false;
    Point p0{}, loop1{}, loop2{};
    double cosDirection = 1.0, sinDirection = 0.0;
    bool fanReady = false;
    Point handle{}, bend{}, target{};
    int n = 0;
};

bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

bool SameShape(const WindyLaserShape& a, const WindyLaserShape& b) {
    return a.type == b.type && SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.targetX, b.targetX) &&
           SameBits(a.targetY, b.targetY) && SameBits(a.direction, b.direction) &&
           SameBits(a.ownerFacing, b.ownerFacing);
}

Controls& ControlsOf(const WindyLaserShape& l) {
    thread_local Controls last;
    if (last.valid && SameShape(last.shape, l)) return last;
    last.shape = l;
    last.valid = true;
    last.fanReady = false;
    last.p0 = {l.x, l.y};
    const double back = l.type == 15080 ? l.direction + kPi / 2.0 : l.ownerFacing + kPi;
    last.loop1 = Along(last.p0, 5.5, back);
    last.loop2 = Along(last.p0, 5.5, l.direction + kPi);
    last.cosDirection = TableCos(l.direction);
    last.sinDirection = TableSin(l.direction);
    return last;
}

// The fan laser's arc from the spawn point to the target: its step count n
// and the controls of the curve.
void MakeFan(Controls& c) {
    if (c.fanReady) return;
    const WindyLaserShape& l = c.shape;
    c.target = {l.targetX, l.targetY};
    const double a = std::atan2(c.target.y - c.p0.y, c.target.x - c.p0.x);
    const double phi = 2.0 * (a + kPi / 2.0) - l.direction;
    c.bend = Along(c.target, 1.1, phi);
    // Held to the int range: a laser aimed at a far-off or unreadable point.
    c.n = TruncToInt(std::hypot(c.bend.x - c.p0.x, c.bend.y - c.p0.y) / 0.18);
    c.handle = {c.p0.x + 1.8 * c.cosDirection, c.p0.y + 1.8 * c.sinDirection};
    c.fanReady = true;
}

// The point after k steps of the arc (k ≤ n).
Point FanPoint(const Controls& c, int k) {
    if (c.n <= 0) return c.target;  // the target lies on the spawn point: nothing to curve
    return Bezier(c.p0, c.handle, c.bend, c.target, static_cast<double>(k) / c.n);
}

Point LoopPoint(const Controls& c, int age) {
    return Bezier(c.p0, c.loop1, c.loop2, c.p0, static_cast<double>(age) / kLoopFrames);
}

}  // namespace

void WindyLaserPointAt(const WindyLaserShape& l, int age, double* outX, double* outY) {
    Controls& c = ControlsOf(l);
    Point p;
    if (age < kLoopFrames) {
        p = LoopPoint(c, age);
    } else if (l.type == 15080) {
        const double distance = (age - kLoopFrames) * 0.191;  // straight on along the aim
        p = {c.p0.x + distance * c.cosDirection, c.p0.y + distance * c.sinDirection};
    } else {
        MakeFan(c);
        const int n = c.n;
        const int k = age - kLoopFrames;
        if (k <= n) {
            p = FanPoint(c, k);
        } else {
            // Straight on with the speed of the curve's last step.
            const Point e1 = n >= 1 ? FanPoint(c, n - 1) : LoopPoint(c, kLoopFrames - 1);
            const Point e2 = FanPoint(c, n);
            p = {e2.x + (e2.x - e1.x) * (k - n), e2.y + (e2.y - e1.y) * (k - n)};
        }
    }
    *outX = p.x;
    *outY = p.y;
}

void GetWindyLaserPoint(double* outX, double* outY, int age, const MgRecord& laser) {
    WindyLaserShape shape;
    shape.type = laser.type;
    shape.x = laser.x;
    shape.y = laser.y;
    shape.targetX = laser.targetX;
    shape.targetY = laser.targetY;
    shape.direction = laser.work1;
    shape.ownerFacing = laser.work3;
    WindyLaserPointAt(shape, age, outX, outY);
}
