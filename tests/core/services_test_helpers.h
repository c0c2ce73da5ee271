// Small helpers shared by the tests of the shared services.
#pragma once

#include "core/loading_view.h"
#include "kit/draw_state.h"
#include "kit/frame.h"

#include <fstream>
#include <sstream>
#include <string>

// A loading view that lets the work go on for `allowed` steps and then asks
// it to stop; it counts every step.
class StopAfterView final : public LOADDRAWER {
public:
    explicit StopAfterView(int allowed = 1 << 30) : allowed_(allowed) {}
    bool Step() override { return ++steps <= allowed_; }
    void Start(int, int) override {}
    void End() override {}
    int steps = 0;

private:
    int allowed_;
};

// The bytes of a file of tests/fixtures.
inline std::string FixtureBytes(const std::string& relative) {
    std::ifstream in(std::string(FIXTURE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Drawing to a cleared back buffer without blending.
inline void ResetDrawingToBackBuffer() {
    SetDrawTargetScreen(-2);
    SetBlendMode(0, 255);
    ClearDrawTarget();
}
