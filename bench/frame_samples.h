// Samples of a frame's two halves (the update and the drawing), reported as
// Google Benchmark counters: the median and the 99th percentile of each and
// of the whole frame, in milliseconds. The halves are timed on the thread's
// CPU clock (the frame's own cost on its core, whatever else the machine
// runs); the whole frame on the real clock too (frame_wall_ms_…).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <time.h>
#include <vector>

// Real milliseconds.
inline double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// CPU milliseconds of the calling thread.
inline double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

inline double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

struct FrameFigures {
    double updateMedian = 0, updateP99 = 0;
    double drawMedian = 0, drawP99 = 0;
    double frameMedian = 0, frameP99 = 0;
    double wallMedian = 0, wallP99 = 0;
};

class FrameSamples {
public:
    // Times `update` then `draw` and keeps both.
    template <class Update, class Draw>
    void Time(Update&& update, Draw&& draw) {
        const double w0 = NowMs(), t0 = ThreadCpuMs();
        update();
        const double t1 = ThreadCpuMs();
        draw();
        const double t2 = ThreadCpuMs(), w2 = NowMs();
        updates_.push_back(t1 - t0);
        draws_.push_back(t2 - t1);
        frames_.push_back(t2 - t0);
        walls_.push_back(w2 - w0);
    }
    size_t count() const { return frames_.size(); }
    FrameFigures Figures() const {
        return {Percentile(updates_, 0.5), Percentile(updates_, 0.99), Percentile(draws_, 0.5),
                Percentile(draws_, 0.99),  Percentile(frames_, 0.5),  Percentile(frames_, 0.99),
                Percentile(walls_, 0.5),   Percentile(walls_, 0.99)};
    }
    // The figures as counters named update_ms_median, update_ms_p99, …
    FrameFigures Report(benchmark::State& state) const {
        const FrameFigures f = Figures();
        state.counters["update_ms_median"] = f.updateMedian;
        state.counters["update_ms_p99"] = f.updateP99;
        state.counters["draw_ms_median"] = f.drawMedian;
        state.counters["draw_ms_p99"] = f.drawP99;
        state.counters["frame_ms_median"] = f.frameMedian;
        state.counters["frame_ms_p99"] = f.frameP99;
        state.counters["frame_wall_ms_median"] = f.wallMedian;
        state.counters["frame_wall_ms_p99"] = f.wallP99;
        return f;
    }

private:
    std::vector<double> updates_, draws_, frames_, walls_;
};
