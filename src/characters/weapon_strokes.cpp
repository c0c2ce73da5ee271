// The weapons' trail colours and the paths of their strokes.
#include "characters/char_effects.h"
#include "characters/mg_record.h"
#include "characters/weapons.h"
#include "core/game_state.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = M_PI;
constexpr double kTwoPi = 2.0 * M_PI;

// The colour and blend mode for one exact weapon number.
struct Glow {
    int w, r, g, b, blend;  // blend 0: untouched
};
constexpr Glow kGlows[] = {
    {3000, 120, 155, 255, 0}, {3001, 164, 242, 85, 0}, {3003, 206, 222, 67, 0}, {3005, 255, 70, 33, 1},
    {3021, 40, 255, 0, 3},    {3023, 173, 151, 172, 1}, {3101, 130, 255, 163, 0}, {3103, 247, 255, 115, 0},
    {3105, 255, 95, 74, 1},   {3201, 90, 250, 75, 0},  {3203, 255, 247, 3, 0},   {3205, 255, 70, 33, 0},
    {3221, 242, 185, 104, 1}, {3301, 18, 212, 0, 0},   {3303, 237, 170, 12, 0},  {3305, 209, 63, 99, 0},
    {3323, 77, 83, 120, 1},   {3401, 181, 230, 129, 0}, {3403, 212, 217, 119, 0}, {3405, 209, 0, 21, 0},
};

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
double Sq(double v) { return v * v; }

// Horizontal offset h, vertical offset v (turns) and length factor L of a stroke.
void StrokeShape(int stroke, double t, double& h, double& v, double& len) {
    // The sines and cosines use the clamped u, so a sweep holds its end angle when t leaves 0 to
    // 1. The parabolas use t itself and keep going.
    const double u = Clamp01(t);
    // Moves quickly at first and settles towards 1, which gives the strokes built on it a fast
    // start.
    const double rise = std::sin(kPi / 2.0 * u);
    switch (stroke) {
    case 0:
        // Sweeps from -0.09 to 0.21 turns, about 108 degrees, easing at both ends. The length
        // peaks at 1.2 when t is 0.65.
        h = (1.0 - std::cos(kPi * u)) * 0.15 - 0.09;
        v = 0.07 * Sq(t - 0.31) / Sq(0.69) - 0.06;
        len = 1.2 - 0.94 * Sq(t - 0.65) / Sq(0.65);
        break;
    case 1:
        // Sweeps the opposite way to stroke 0, from 0.189 down to -0.26 turns.
        h = 0.189 - (1.0 - std::cos(kPi * u)) * 0.2245;
        v = 0.05 - (1.0 - std::sin(kPi / 2.0 * Clamp01(1.0 - t))) * 0.08;
        len = 1.29 - 0.79 * Sq(t - 0.47) / Sq(0.53);
        break;
    case 2:
        h = 0.023 * Sq(t - 0.31) / Sq(0.31) - 0.01;
        // The main movement here is vertical, from 0.27 turns above level to 0.13 below, with
        // little sideways motion.
        v = 0.27 - (1.0 - Sq(1.0 - rise)) * 0.4;
        len = 1.45 - 0.65 * Sq(t - 0.27) / Sq(0.73);
        break;
    case 3:
        h = (1.0 - std::pow(1.0 - rise, 3.0)) * 0.271 - 0.061;
        v = 0.053 - (1.0 - Sq(1.0 - rise)) * 0.08;
        len = 1.3 - 0.52 * Sq(t - 0.75) / Sq(0.75);
        break;
    case 4:
        h = 0.109 - rise * 0.406;
        v = 0.055 - 0.055 * Sq(t - 0.55) / Sq(0.572);
        len = 1.4 - 0.58 * Sq(t - 0.6) / Sq(0.6);
        break;
    case 5:
        // Clamping keeps the sine from going below zero, which the square root could not take.
        h = (1.0 - std::sqrt(std::sin(kPi / 2.0 * Clamp01(1.0 - t)))) * 0.19 - 0.08;
        v = 0.17 * Sq(t - 0.81) / Sq(0.81) - 0.05;
        len = 1.5 - 0.2 * Sq(t - 0.57) / Sq(0.57);
        break;
    default:
        // An unknown stroke points straight ahead with a short fixed length.
        h = v = 0.0;
        len = 0.27;
        break;
    }
}

struct Vec {
    double x, y, z;
};

// Turned about the vertical axis by `angle` radians.
Vec Turn(Vec p, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

// Tilted by tau: the horizontal part scaled, the height mixed with it.
Vec Tilt(Vec p, double tau) {
    // Rotates the point within the upright plane through it and the axis, so its distance from the
    // origin is kept. A point on the axis has no horizontal direction to lean towards, and the
    // early return avoids dividing by zero.
    const double h = std::hypot(p.x, p.y);
    if (h <= 0.0) return {p.x, p.y, p.z * std::cos(tau)};
    const double f = std::cos(tau) - p.z * std::sin(tau) / h;
    return {p.x * f, p.y * f, p.z * std::cos(tau) + h * std::sin(tau)};
}

// Combines a closed flight path with a spinning blade. The path leaves the record's position and
// returns to it, while the blade turns about its own middle. The point returned is one end of the
// blade, and blade is the vector to the other end.
void BoomerangPoint(const MgRecord& r, int stroke, double t, Vec& point, Vec& blade) {
    struct Flight {
        double radiusScale, radiusBase, tilt, bend;
    };
    // Strokes 3 to 5 reuse the sizes of 0 to 2 with other tilts and bends.
    constexpr Flight kFlights[6] = {{1.9, 1.7, 0.05, 1.0}, {2.2, 1.8, -0.038, 0.7}, {2.6, 2.0, 0.041, 0.5},
                                    {1.9, 1.7, -0.003, 1.2}, {2.2, 1.8, 0.1, 0.2},  {2.6, 2.0, -0.081, 1.4}};
    const bool known = stroke >= 0 && stroke <= 5;
    const double radius = known ? kFlights[stroke].radiusScale * r.targetX + kFlights[stroke].radiusBase : 1.0;
    const double amplitude = known ? kFlights[stroke].tilt : 0.0;
    const double k = known ? kFlights[stroke].bend : 1.0;
    // Odd strokes spin the other way and, through u below, fly the loop backwards.
    const double s = known && stroke % 2 == 1 ? 1.0 : -1.0;
    const double length = 0.31 * r.targetX + 0.15;
    // Over one stroke the blade makes (lifetime - 60) / 1.3 turns; a lifetime of 73 gives 10.
    const double theta = kTwoPi * ((r.lifetime - 60) * t / 1.3 + 0.25) * s;
    const double phi = kTwoPi * (0.14 * t - 0.07) * s;
    Vec spin{length * std::cos(theta) * std::cos(phi), length * std::sin(theta) * std::cos(phi),
             length * std::sin(phi)};
    const double u = s > 0.0 ? 1.0 - t : t;
    // The limit of 0.09 turns, times the largest bend of 1.4, is 0.126. That stays below a quarter
    // turn, where the tangent would run off to infinity.
    const double a = std::clamp((r.work2 - 0.6) / radius, 0.004, 0.09);
    const double q = -1.33 * radius * std::tan(kTwoPi * a * k);
    // These are the weights of the two middle points of a cubic Bezier curve whose ends both lie
    // at the origin. Halfway, each is 0.375, so the distance is 0.75 * 1.33 * radius, very nearly
    // the radius.
    const double b1 = 3.0 * Sq(1.0 - u) * u, b2 = 3.0 * (1.0 - u) * u * u;
    Vec flight{(b1 + b2) * 1.33 * radius, (b1 - b2) * q, 0.0};
    // The tilt is zero at the start, middle and end of the flight and leans opposite ways in the
    // two halves.
    const double tau = kTwoPi * amplitude * std::sin(kTwoPi * t);
    // Path and blade get the same turn and tilt, in the same order, so the blade stays aligned
    // with its path.
    flight = Tilt(Turn(flight, kTwoPi * r.direction), tau);
    spin = Tilt(Turn(spin, kTwoPi * r.direction), tau);
    // Stepping back half a blade centres it on the path.
    point = {r.x + flight.x - spin.x / 2.0, r.y + flight.y - spin.y / 2.0, r.z + flight.z - spin.z / 2.0};
    blade = spin;
}
}  // namespace

// Chooses a colour in layers, where later rules overwrite earlier ones: default, listed weapon,
// flickering weapon, then the rules on the last two digits. The result is false for 3000 alone,
// but the colours are written even then.
bool GetWeaponGlowColour(int type, int* red, int* green, int* blue, int* blend, int counter) {
    const int w = WeaponNumber(type);
    int r = 230, g = 244, b = 255, mode = 0;
    const bool even = PositiveMod(counter, 2) == 0;
    bool listed = false;
    for (const Glow& glow : kGlows) {
        if (glow.w == w) {
            r = glow.r, g = glow.g, b = glow.b, mode = glow.blend;
            listed = true;
        }
    }
    if (!listed) {
        switch (w) {
        // Alternates between two colours and blend modes as the counter goes from even to odd.
        case 3123: r = even ? 247 : 53, g = even ? 255 : 169, b = even ? 115 : 242, mode = even ? 1 : 2; break;
        case 3125: r = even ? 66 : 112, g = even ? 101 : 183, b = even ? 252 : 255, mode = even ? 1 : 2; break;
        case 3223:
            r = 200 + PositiveMod(counter, 40), g = 190 + PositiveMod(counter, 55), b = 170 + PositiveMod(counter, 58);
            mode = 2;
            break;
        case 3225:
            r = 20 + PositiveMod(counter, 230), g = 190 + PositiveMod(counter, 53), b = 70 + PositiveMod(counter, 191);
            mode = 1;
            break;
        case 3321: r = even ? 238 : 255, g = even ? 233 : 20, b = even ? 243 : 20, mode = even ? 1 : 2; break;
        case 3325: r = 40 + PositiveMod(counter, 210), g = 20, b = 20, mode = 1; break;
        default: break;
        }
    }
    const int within = PositiveMod(w, 100);
    if (within == 7 && w >= 3007 && w <= 3407) {
        // Red and green slide from 255 down to 126 and jump back, so the glow runs from white to
        // blue.
        r = g = 255 - PositiveMod(counter, 130);
        b = 255;
    }
    if (w >= 3000 && w <= 3999 && (within == 51 || within == 53 || within == 55 || within == 57)) {
        constexpr int kUpgraded[4][3] = {{30, 250, 40}, {245, 200, 22}, {255, 33, 70}, {12, 15, 204}};
        // The last two digits 51, 53, 55 and 57 select rows 0 to 3.
        const int* c = kUpgraded[(within - 51) / 2];
        r = c[0], g = c[1], b = c[2];
        if ((PlayFrame / 3) % 2 == 0) {
            mode = 1;
        } else {
            mode = 2;
            // Every other group of three frames moves the colour a quarter of the way to white: 30
            // becomes 86.
            r = static_cast<int>(255 - (255 - r) * 0.75);
            g = static_cast<int>(255 - (255 - g) * 0.75);
            b = static_cast<int>(255 - (255 - b) * 0.75);
        }
    }
    // Comes last so that it also brightens the colours set just above. Two frames in four go two
    // thirds of the way to white, where 30 becomes 180.
    if (w >= 3000 && w <= 3999 && within >= 50 && (PlayFrame / 2) % 2 != 0) {
        r = 255 - (255 - r) / 3;
        g = 255 - (255 - g) / 3;
        b = 255 - (255 - b) / 3;
        mode = 2;
    }
    if (red) *red = r;
    if (green) *green = g;
    if (blue) *blue = b;
    // Mode 0 leaves the caller's blend value untouched, so it needs a value before the call.
    if (blend && mode != 0) *blend = mode;
    return w != 3000;
}

// Gives the start of the blade and the vector along it at time t of a stroke. Weapons 3401 to 3499
// follow a flight path; the others swing around the record's position. Null outputs are skipped.
void GetWeaponStrokePoint(const MgRecord& record, int stroke, double t, double* x, double* y, double* z, double* dx,
                          double* dy, double* dz) {
    const int w = WeaponNumber(record.type);
    Vec point, blade;
    if (w >= 3401 && w <= 3499) {
        BoomerangPoint(record, stroke, t, point, blade);
    } else {
        double h, v, len;
        StrokeShape(stroke, t, h, v, len);
        // Stretches the part of the length above 0.27, most strongly straight ahead: with h at 0,
        // a length of 1.27 becomes 2.77. The gain shrinks as the swing moves to the side.
        if (w == 3023) len = 0.27 + (2.5 - 4.4 * std::fabs(h)) * (len - 0.27);
        if (w >= 3101 && w <= 3199 && stroke >= 3 && stroke <= 5) len *= 1.4;
        const double bigH = kTwoPi * (record.direction + h);
        // Direction and the stroke offsets are in turns, but work3 is added as radians.
        const double bigV = kTwoPi * v + record.work3;
        const Vec unit{std::cos(bigV) * std::cos(bigH), std::cos(bigV) * std::sin(bigH), std::sin(bigV)};
        const double e = w >= 3001 && w <= 3099 ? 0.01 : 0.0;
        const double scale = len * (0.55 * record.targetX + 0.16 - e);
        // The blade starts 0.27 from the record's position and points outwards along the same
        // line.
        point = {record.x + 0.27 * unit.x, record.y + 0.27 * unit.y, record.z + 0.27 * unit.z};
        blade = {unit.x * scale, unit.y * scale, unit.z * scale};
    }
    if (x) *x = point.x;
    if (y) *y = point.y;
    if (z) *z = point.z;
    if (dx) *dx = blade.x;
    if (dy) *dy = blade.y;
    if (dz) *dz = blade.z;
}
