/*
 * Records drawing calls in memory while logging is on, so that they can be read back in order.
 * Each logging function returns at once when logging is off or paused; otherwise it takes a record
 * stamped with the current draw state, adds its own arguments and appends it to one shared list.
 */
#include "kit/draw_log.h"

#include "kit/draw_graph.h"
#include "kit/draw_target.h"
#include "kit/testing.h"

#include <vector>

namespace {
bool g_logOn = false;
bool g_paused = false;
std::vector<kit::testing::DrawCall>& Log() {
    // Built on first use, so the list is ready however early the first call comes.
    static std::vector<kit::testing::DrawCall> log;
    return log;
}

kit::testing::DrawCall Stamped(const char* kind) {
    kit::testing::DrawCall call;
    call.kind = kind;
    // Copied at call time, so a later change of mode, strength or tint leaves earlier records as
    // they were.
    const kit::DrawState& state = kit::CurrentDrawState();
    call.blendMode = state.mode;
    call.strength = state.strength;
    call.tint[0] = state.tint[0];
    call.tint[1] = state.tint[1];
    call.tint[2] = state.tint[2];
    return call;
}
}  // namespace

namespace kit::detail {
bool DrawLogOn() { return g_logOn && !g_paused; }

bool PauseDrawLog(bool pause) {
    // Handing back the old value lets pauses nest: an inner pause gets true, puts true back, and
    // the outer pause still holds.
    const bool was = g_paused;
    g_paused = pause;
    return was;
}

void LogPlacesCall(int handle, int transparent, std::span<const GraphPlace> places) {
    if (!DrawLogOn()) return;
    kit::testing::DrawCall call = Stamped("atEach");
    call.handle = handle;
    call.transparent = transparent;
    for (const GraphPlace& p : places) {
        call.ints.push_back(p.x);
        call.ints.push_back(p.y);
    }
    Log().push_back(std::move(call));
}

void LogGraphCall(const char* kind, int handle, int transparent, std::initializer_list<int> ints,
                  std::initializer_list<double> reals) {
    if (!DrawLogOn()) return;
    kit::testing::DrawCall call = Stamped(kind);
    call.handle = handle;
    call.transparent = transparent;
    call.ints.assign(ints);
    call.reals.assign(reals);
    Log().push_back(std::move(call));
}

void LogShapeCall(const char* kind, std::initializer_list<int> ints, uint32_t colour, int filled) {
    if (!DrawLogOn()) return;
    kit::testing::DrawCall call = Stamped(kind);
    call.ints.assign(ints);
    call.colour = colour;
    call.filled = filled;
    Log().push_back(std::move(call));
}

void LogTextCall(const char* kind, int x, int y, const char* text, uint32_t colour, int font, uint32_t edgeColour) {
    if (!DrawLogOn()) return;
    kit::testing::DrawCall call = Stamped(kind);
    call.ints = {x, y};
    // A std::string must not be built from null, so null text is logged as empty.
    call.text = text ? text : "";
    call.colour = colour;
    call.font = font;
    call.edgeColour = edgeColour;
    Log().push_back(std::move(call));
}
}  // namespace kit::detail

namespace kit::testing {
void StartDrawLog() {
    // Each start begins with an empty list; a pause in force stays in force.
    Log().clear();
    g_logOn = true;
}
void StopDrawLog() { g_logOn = false; }
void ClearDrawLog() { Log().clear(); }
const std::vector<DrawCall>& DrawLog() { return Log(); }
}  // namespace kit::testing
