// Pairs of filled triangles that share an edge, handed to the kit as
// quadrilaterals: the kit paints a pair's pixels exactly as its two
// triangles (each blended as often), in one pass over the rows, and the rows
// where neighbouring pairs meet end to end in one go. All pairs of one
// TrianglePairs take one colour and the blend in force; it draws what it
// holds when it is dropped, so the blend must not change meanwhile.
#pragma once

#include "kit/draw_shape.h"

#include <cstddef>
#include <cstdint>

struct ScreenPixel {
    int x, y;
};

class TrianglePairs {
public:
    explicit TrianglePairs(uint32_t colour) : colour_(colour) {}
    ~TrianglePairs() { Flush(); }
    TrianglePairs(const TrianglePairs&) = delete;
    TrianglePairs& operator=(const TrianglePairs&) = delete;

    // The triangles of corners `first` and `second` of q, which share the
    // diagonal q1–q3: the kit's quadrilateral q splits into (q0, q1, q3) and
    // (q1, q2, q3). Where corners of q meet, the two triangles go on their
    // own (in the given corner order, as lines or points where they fold).
    void Pair(const ScreenPixel (&q)[4], const int (&first)[3], const int (&second)[3]);

private:
    void Flush();
    void Single(const ScreenPixel (&q)[4], const int (&first)[3], const int (&second)[3]) const;
    static constexpr size_t kCapacity = 16;
    QuadCorners quads_[kCapacity];
    size_t count_ = 0;
    uint32_t colour_;
};

// Pairs go to the kit as quadrilaterals (on by default); off, every triangle
// is drawn on its own. Both give the same pixels.
void PairEffectTriangles(bool on);
