// Pictures of one size at screen points, queued while they show the same
// picture and drawn a run at a time through DrawGraphRotatedEach, in order:
// the kit sets up once per run. Flush before changing the blend or tint.
#pragma once

#include "kit/draw_graph.h"

#include <span>

class RotatedRun {
public:
    RotatedRun(double scale, int transparent) : scale_(scale), transparent_(transparent) {}
    RotatedRun(const RotatedRun&) = delete;
    RotatedRun& operator=(const RotatedRun&) = delete;

    void Add(int handle, double x, double y, double angle) {
        if (queued_ > 0 && handle != handle_) Flush();
        handle_ = handle;
        places_[queued_++] = {x, y, angle};
        if (queued_ == kMost) Flush();
    }

    void Flush() {
        if (queued_ > 0) DrawGraphRotatedEach(std::span(places_, queued_), scale_, handle_, transparent_, 0);
        queued_ = 0;
    }

    bool Empty() const { return queued_ == 0; }

private:
    static constexpr int kMost = 64;
    double scale_;
    int transparent_;
    int handle_ = -1;
    GraphCentre places_[kMost];
    int queued_ = 0;
};
