// A filled quadrilateral gives exactly the pixels of its two triangles,
// blended once each: thin bands, ring pieces, random and concave shapes.
#include "draw_test_util.h"

#include "kit/draw_shape.h"
#include "kit/graph.h"

#include <cmath>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

namespace {
// Corners run in order round the edge. The tests split the shape along the diagonal from corner 1
// to corner 3.
struct Quad {
    int x[4], y[4];
};

// Shapes like those of thick lines and arc bands, and any four points.
std::vector<Quad> SampleQuads() {
    // The fixed seed repeats the same quads on every run, so the index printed by a failure leads
    // back to its shape.
    std::mt19937 random(5);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    std::vector<Quad> quads;
    for (int i = 0; i < 300; ++i) {
        const double x1 = real(-50, 690), y1 = real(-50, 530), x2 = real(-50, 690), y2 = real(-50, 530);
        // phi is the line's direction turned back a quarter turn, so (dx, dy) is a normal of
        // length h and the band is 2h thick, 1.2 to 8 pixels. For a line running right, phi is
        // -pi/2, dx is about 0 and dy is -h.
        const double phi = std::atan2(y2 - y1, x2 - x1) - std::numbers::pi / 2, h = real(0.6, 4);
        const double dx = h * std::cos(phi), dy = h * std::sin(phi);
        quads.push_back({{int(x1 - dx), int(x1 + dx), int(x2 + dx), int(x2 - dx)},
                         {int(y1 - dy), int(y1 + dy), int(y2 + dy), int(y2 - dy)}});
        const double cx = real(-20, 660), cy = real(-20, 500), r = real(2, 150), w = real(0.5, 8), a = real(0, 7);
        // An angle of 2 pi / r spans an arc of about 6.3 pixels at radius r, whatever r is. Where
        // w exceeds r the inner radius turns negative and those two corners land beyond the
        // centre, which makes the quad cross itself.
        const double b = a + 2 * std::numbers::pi / r;
        auto at = [&](double radius, double angle, int axis) {
            return int(axis == 0 ? cx + radius * std::cos(angle) : cy + radius * std::sin(angle));
        };
        quads.push_back({{at(r + w, b, 0), at(r + w, a, 0), at(r - w, a, 0), at(r - w, b, 0)},
                         {at(r + w, b, 1), at(r + w, a, 1), at(r - w, a, 1), at(r - w, b, 1)}});
        // Four free points over the screen and a 30 pixel margin give crossed and concave shapes
        // as well as plain ones.
        quads.push_back({{uniform(-30, 670), uniform(-30, 670), uniform(-30, 670), uniform(-30, 670)},
                         {uniform(-30, 510), uniform(-30, 510), uniform(-30, 510), uniform(-30, 510)}});
        // Corners within ten pixels often coincide or line up, which covers shapes with little or
        // no area.
        quads.push_back({{uniform(0, 9), uniform(0, 9), uniform(0, 9), uniform(0, 9)},
                         {uniform(0, 9), uniform(0, 9), uniform(0, 9), uniform(0, 9)}});
    }
    // The diagonal runs from (200,100) to (100,200), where x + y is 300. The third corner sums to
    // 270, on the first corner's side, so the two triangles overlap and the shared pixels must be
    // blended twice.
    quads.push_back({{100, 200, 150, 100}, {100, 100, 120, 200}});    // concave at the third corner
    quads.push_back({{-900000, 900000, 900000, -900000}, {-5, -5, 7, 7}});
    return quads;
}

class QuadShapeTest : public drawtest::DrawTest {};
}  // namespace

TEST_F(QuadShapeTest, EqualsItsTwoTrianglesPixelForPixel) {
    std::mt19937 random(11);
    std::vector<uint32_t> start(640 * 480);
    // Random colours underneath make a blended result depend on the pixel it covers; the alpha is
    // forced to full.
    for (uint32_t& v : start) v = static_cast<uint32_t>(random()) | 0xFF000000u;
    SetBlendMode(1, 200);   // a pixel drawn twice would show
    int index = 0;
    for (const Quad& q : SampleQuads()) {
        const uint32_t colour = PackColor(255, 40 + index % 200, 90);
        kit::BackBuffer().pixels = start;
        // The reference is triangles 0, 1, 3 and 1, 2, 3. Splitting along the other diagonal would
        // cover different pixels for a concave quad, so this choice is part of what DrawQuadShape
        // must match.
        DrawTriangleShape(q.x[0], q.y[0], q.x[1], q.y[1], q.x[3], q.y[3], colour, 1);
        DrawTriangleShape(q.x[1], q.y[1], q.x[2], q.y[2], q.x[3], q.y[3], colour, 1);
        const std::vector<uint32_t> expected = kit::BackBuffer().pixels;
        kit::BackBuffer().pixels = start;
        DrawQuadShape(q.x[0], q.y[0], q.x[1], q.y[1], q.x[2], q.y[2], q.x[3], q.y[3], colour);
        EXPECT_TRUE(kit::BackBuffer().pixels == expected)
            << "quad " << index << ": (" << q.x[0] << "," << q.y[0] << ") (" << q.x[1] << "," << q.y[1] << ") ("
            << q.x[2] << "," << q.y[2] << ") (" << q.x[3] << "," << q.y[3] << ")";
        ++index;
    }
}

namespace {
// The pieces of a ring as the arc bands cut it, corner pixels rounded down.
std::vector<QuadCorners> RingPieces(double cx, double cy, double r, double w, int pieces) {
    std::vector<QuadCorners> quads;
    auto at = [&](double radius, double angle) {
        return std::pair{int(cx + radius * std::cos(angle)), int(cy + radius * std::sin(angle))};
    };
    for (int i = 0; i < pieces; ++i) {
        // The end angle of piece i is computed just as the start angle of piece i + 1, so
        // neighbours share the same rounded corners and leave no gap between them.
        const double a = i * 2 * std::numbers::pi / pieces, b = (i + 1) * 2 * std::numbers::pi / pieces;
        // Outer end, outer start, inner start, inner end: this order walks round the piece, so its
        // diagonal joins the outer start to the inner end.
        const auto ob = at(r + w, b), oa = at(r + w, a), ia = at(r - w, a), ib = at(r - w, b);
        quads.push_back({{ob.first, oa.first, ia.first, ib.first}, {ob.second, oa.second, ia.second, ib.second}});
    }
    return quads;
}

struct BatchCase {
    const char* name;
    int mode, strength;
    bool alphaTarget;
};
}  // namespace

TEST_F(QuadShapeTest, ManyAtOnceEqualEachInTurnPixelForPixel) {
    // The second ring reaches past the left and top edges and the third past the right and top.
    // The last is so small that its 30 pieces shrink to a few pixels each.
    std::vector<std::vector<QuadCorners>> lists = {RingPieces(320, 240, 37, 3, 37), RingPieces(100, 90, 90, 20, 95),
                                                   RingPieces(630, 10, 60, 12, 40), RingPieces(50, 400, 3, 2, 30)};
    std::vector<QuadCorners> all;
    for (const Quad& q : SampleQuads()) all.push_back({{q.x[0], q.x[1], q.x[2], q.x[3]}, {q.y[0], q.y[1], q.y[2], q.y[3]}});
    // The 1202 sample quads are cut into 13 lists; the last starts at 1164 and holds 38, which is
    // why the end is capped.
    for (size_t i = 0; i < all.size(); i += 97)
        lists.emplace_back(all.begin() + static_cast<long>(i), all.begin() + static_cast<long>(std::min(i + 97, all.size())));
    std::vector<QuadCorners> twice = lists[0];   // every piece blended twice
    twice.insert(twice.end(), lists[0].begin(), lists[0].end());
    lists.push_back(twice);

    const BatchCase cases[] = {{"alpha onto the back buffer", 1, 200, false},
                               {"opaque copy", 1, 255, false},
                               {"add", 2, 180, false},
                               {"alpha onto a screen with alpha", 1, 90, true}};
    std::mt19937 random(17);
    std::vector<uint32_t> start(640 * 480);
    for (const BatchCase& c : cases) {
        const int screen = c.alphaTarget ? CreateDrawableScreen(640, 480, 1) : -2;
        SetDrawTargetScreen(screen);
        SetBlendMode(c.mode, c.strength);
        for (size_t k = 0; k < lists.size(); ++k) {
            // Only the screen with alpha gets random alpha; the back buffer's pixels stay opaque.
            // Each list has a fresh background.
            for (uint32_t& v : start) v = static_cast<uint32_t>(random()) | (c.alphaTarget ? 0u : 0xFF000000u);
            const uint32_t colour = PackColor(200, 40 + static_cast<int>(k) * 9, 90);
            kit::CurrentTarget().pixels = start;
            for (const QuadCorners& q : lists[k])
                DrawQuadShape(q.x[0], q.y[0], q.x[1], q.y[1], q.x[2], q.y[2], q.x[3], q.y[3], colour);
            const std::vector<uint32_t> expected = kit::CurrentTarget().pixels;
            kit::CurrentTarget().pixels = start;
            DrawQuadShapes(lists[k], colour);
            EXPECT_TRUE(kit::CurrentTarget().pixels == expected) << c.name << ", list " << k;
        }
        // Drawing returns to the back buffer (-2) before the screen that was the target is
        // deleted.
        SetDrawTargetScreen(-2);
        if (screen != -2) DeleteGraphHandle(screen);
    }
}
