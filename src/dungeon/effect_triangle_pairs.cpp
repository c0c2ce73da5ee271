/*
 * Queues triangle pairs as quadrilaterals and hands them over in batches. A pair with meeting
 * corners, or with pairing off, first empties the queue, so shapes still land in the order they
 * were given.
 */
#include "dungeon/effect_triangle_pairs.h"

#include "core/draw_primitives.h"

#include <span>

namespace {
bool pairing = true;
}  // namespace

void PairEffectTriangles(bool on) { pairing = on; }

void TrianglePairs::Single(const ScreenPixel (&q)[4], const int (&first)[3], const int (&second)[3]) const {
    for (const int* t : {first, second})
        DrawTriangleOrPoint(q[t[0]].x, q[t[0]].y, q[t[1]].x, q[t[1]].y, q[t[2]].x, q[t[2]].y, colour_);
}

void TrianglePairs::Pair(const ScreenPixel (&q)[4], const int (&first)[3], const int (&second)[3]) {
    bool apart = pairing;
    // All six corner pairs are compared, so one repeated point anywhere in q is enough to draw the
    // triangles singly.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) apart = apart && (q[i].x != q[j].x || q[i].y != q[j].y);
    if (!apart) {
        Flush();
        Single(q, first, second);
        return;
    }
    if (count_ == kCapacity) Flush();
    quads_[count_++] = {{q[0].x, q[1].x, q[2].x, q[3].x}, {q[0].y, q[1].y, q[2].y, q[3].y}};
}

void TrianglePairs::Flush() {
    if (count_ > 0) DrawQuadShapes(std::span<const QuadCorners>(quads_, count_), colour_);
    count_ = 0;
}
