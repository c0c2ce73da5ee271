// The menu lattice, the two animated full-screen backdrops and the gradient.
#include "core/angle.h"
#include "core/draw_primitives.h"
#include "core/graphic_tables.h"
#include "core/random.h"
#include "kit/draw_graph.h"
#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/frame.h"

#include <cmath>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;
int Trunc(double v) { return static_cast<int>(v); }
}  // namespace

void DrawSpriteLattice(int kind, int left, int top, int right, int bottom, int frame, int strength) {
    if (kind != 0 && kind != 1) return;
    // The pattern moves by one pixel per frame and repeats after one 128-pixel tile, so the wrap
    // cannot be seen. Kind 0 drifts right and down, kind 1 left and down.
    const int s = frame % 128;
    const int ox = kind == 0 ? s : 128 - s;
    const int oy = s;
    SetBlendMode(1, strength);
    // Six columns and five rows are one more than 640 × 480 needs, to cover the gap that the shift
    // opens at the edges.
    for (int c = 0; c < 6; ++c) {
        const int x = ox - 128 + 128 * c;
        for (int k = 0; k < 5; ++k) {
            const int y = oy - 128 + 128 * k;
            // Tiles that overlap the rectangle are drawn whole, so the picture can reach past its
            // borders.
            if (x + 128 > left && y + 128 > top && right > x && bottom > y) {
                DrawGraphAt(x, y, MenuBackdropImages[kind], 0);
            }
        }
    }
    SetBlendMode(0, 255);
}

void DrawCircleBackdropA(int frame, double alpha) {
    SetBlendMode(1, Trunc(alpha * 255));
    DrawRectShape(0, 0, 640, 480, PackColor(164, 163, 161), 1);
    SetBlendMode(1, Trunc(alpha * 200));
    for (int i = 0; i < 200; ++i) {
        // One table value gives a circle its size, speed, place and colour through different
        // remainders. The circle therefore looks the same in each frame, and no state is kept
        // between calls.
        int v = RandomTable[i % kRandomTableSize];
        const double u = (v % 1011) / 1011.0;
        // Radii run from 120 down towards 20, and the sine favours small ones: u = 0.5 already
        // gives 49.
        int radius = Trunc(20 + 100 * (1 - std::sin(u * kPi / 2)));
        double speed = (v % 13) / 13.0 * 2.8;
        // The first hundred are smaller and slower and are drawn first, so they lie behind the
        // others.
        if (i < 100) {
            speed *= 0.5;
            v /= 2;
            radius /= 2;
        }
        const int w = radius + 640;
        const int y0 = Trunc((v % 91) / 91.0 * 250 + w);
        const int period = radius + 800;
        // Each circle starts below the screen at its own point of the cycle. Even the slowest has
        // left the top when p returns to 0, so its jump back down is not seen.
        const int p = (Trunc((v % 476) / 476.0 * period) + frame) % period;
        const int y = Trunc(y0 - p * (speed + 1.6));
        if (-1.4 * radius > y) continue;
        const int x = Trunc(static_cast<double>(w) * (v % 1721) / 1721 - radius / 2);
        const uint32_t colour = PackColor(Trunc(190 + 60.0 * (v % 338) / 338), Trunc(190 + 60.0 * (v % 432) / 432),
                                          Trunc(190 + 60.0 * (v % 511) / 511));
        // Remainders 6–9 give filled discs, the others rings.
        if (v % 10 >= 6) {
            DrawCircleShape(x, y, radius, colour, 1);
        } else {
            const int t = Trunc(radius / 6 + (v % 931) / 931.0 * radius / 5);
            const int ringRadius = radius - t / 2;
            DrawRing(colour, x, y, ringRadius, ringRadius, t);
        }
    }
    SetBlendMode(0, 255);
}

void DrawCircleBackdropB(int frame, double alpha) {
    static const uint32_t kDisc = PackColor(150, 151, 171);
    SetBlendMode(1, Trunc(alpha * 255));
    DrawRectShape(0, 0, 640, 480, PackColor(179, 180, 197), 1);
    // The angle grows to π/4, exactly the spacing of the eight discs, before it returns to 0. Each
    // disc then stands where its neighbour was, and the turning looks unbroken. The inner ring
    // does the same with 94 steps and π/8.
    const double phi1 = (frame % 160) * kPi / 640;
    for (int j = 0; j < 8; ++j) {
        const double theta = j * kPi / 4 + phi1;
        DrawCircleShape(Trunc(550 * TableCos(theta) - 40), Trunc(550 * TableSin(theta) - 30), 145, kDisc, 1);
    }
    const double phi2 = (frame % 94) * kPi / 752;
    for (int j = 0; j < 16; ++j) {
        const double theta = j * kPi / 8 + phi2;
        DrawCircleShape(Trunc(300 * TableCos(theta) + 60), Trunc(300 * TableSin(theta) + 20), 45, kDisc, 1);
    }
    SetBlendMode(0, 255);
}

void DrawScreenGradient(int toR, int toG, int toB, int toA, int mode, double fromR, double fromG, double fromB,
                        double fromA) {
    double channel[4] = {fromR, fromG, fromB, fromA};
    // 32 bands have 31 steps between them, so the first band shows the starting values and the
    // last the end values. Red from 0 to 62 rises by 2 per band.
    const double delta[4] = {(toR - fromR) / 31, (toG - fromG) / 31, (toB - fromB) / 31, (toA - fromA) / 31};
    int strength = Trunc(fromA);
    SetBlendMode(mode, strength);
    int rgb[3] = {Trunc(fromR), Trunc(fromG), Trunc(fromB)};
    uint32_t colour = PackColor(rgb[0], rgb[1], rgb[2]);
    for (int k = 0; k < 32; ++k) {
        const int now[3] = {Trunc(channel[0]), Trunc(channel[1]), Trunc(channel[2])};
        // The colour is packed again only when a whole-number channel has changed, and the blend
        // strength below is handled in the same way.
        if (now[0] != rgb[0] || now[1] != rgb[1] || now[2] != rgb[2]) {
            rgb[0] = now[0], rgb[1] = now[1], rgb[2] = now[2];
            colour = PackColor(rgb[0], rgb[1], rgb[2]);
        }
        if (Trunc(channel[3]) != strength) {
            strength = Trunc(channel[3]);
            SetBlendMode(mode, strength);
        }
        DrawRectShape(0, 15 * k, 640, 15 * k + 15, colour, 1);
        for (int c = 0; c < 4; ++c) {
            if (delta[c] != 0) channel[c] += delta[c];
        }
    }
    SetBlendMode(0, 255);
}
