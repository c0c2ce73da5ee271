#include "enemies/windy_laser.h"

#include "characters/mg_record.h"
#include "core/angle.h"
#include "core/rounding.h"

#include <cmath>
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

// The fan laser's arc from the spawn point to the target: its step count n
// and the point after k steps (k ≤ n).
int FanSteps(const WindyLaserShape& l, Point* bend) {
    const Point p0{l.x, l.y}, target{l.targetX, l.targetY};
    const double a = std::atan2(target.y - p0.y, target.x - p0.x);
    const double phi = 2.0 * (a + kPi / 2.0) - l.direction;
    *bend = Along(target, 1.1, phi);
    // Held to the int range: a laser aimed at a far-off or unreadable point.
    return TruncToInt(std::hypot(bend->x - p0.x, bend->y - p0.y) / 0.18);
}

Point FanPoint(const WindyLaserShape& l, Point bend, int k, int n) {
    const Point p0{l.x, l.y}, target{l.targetX, l.targetY};
    if (n <= 0) return target;  // the target lies on the spawn point: nothing to curve
    return Bezier(p0, Along(p0, 1.8, l.direction), bend, target, static_cast<double>(k) / n);
}

}  // namespace

void WindyLaserPointAt(const WindyLaserShape& l, int age, double* outX, double* outY) {
    const Point p0{l.x, l.y};
    Point p;
    if (age < kLoopFrames) {
        const double t = static_cast<double>(age) / kLoopFrames;
        const double back = l.type == 15080 ? l.direction + kPi / 2.0 : l.ownerFacing + kPi;
        p = Bezier(p0, Along(p0, 5.5, back), Along(p0, 5.5, l.direction + kPi), p0, t);
    } else if (l.type == 15080) {
        p = Along(p0, (age - kLoopFrames) * 0.191, l.direction);
    } else {
        Point bend;
        const int n = FanSteps(l, &bend);
        const int k = age - kLoopFrames;
        if (k <= n) {
            p = FanPoint(l, bend, k, n);
        } else {
            // Straight on with the speed of the curve's last step.
            const Point e1 = n >= 1 ? FanPoint(l, bend, n - 1, n) : Bezier(p0, Along(p0, 5.5, l.ownerFacing + kPi),
                                                                           Along(p0, 5.5, l.direction + kPi), p0,
                                                                           static_cast<double>(kLoopFrames - 1) /
                                                                               kLoopFrames);
            const Point e2 = FanPoint(l, bend, n, n);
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
