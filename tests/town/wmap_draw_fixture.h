// The world map's drawing read back from the kit's draw-call log.
#pragma once

#include "core/graphic_tables.h"
#include "kit/testing.h"
#include "town/wmap_draw.h"
#include "town/wmap_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace wmap_draw_test {
using kit::testing::DrawCall;

// A dungeon point (id 1), an event point (id 1001) and a signpost (id -1),
// the dungeon point low on the screen.
constexpr const char* kDrawMap =
    "BGCENTER 320 240\nDANGEON 100 330 1\nROAD 100 330 200 330\nROAD 200 330 200 200\n"
    "EVENT 200 200 1001 ギルド\nROAD 200 200 300 200\nEVENT 300 200 -1 看板\n";

class WMapDrawTest : public WMapTest {
protected:
    void SetUp() override {
        WMapTest::SetUp();
        WriteMap(kDrawMap);
        WriteDungeonNamed(1, "Cellar", "floor_view\nB%dF\n");
        Load();
        CursorStarImages[1] = Solid(24, 24, {250, 250, 120});
        CursorCharaImages[0] = Solid(16, 16, {250, 120, 120});
        CursorCharaImages[1] = Solid(16, 16, {120, 120, 250});
        ListArrowBigImage = Solid(16, 16, {200, 200, 200});
        CrossImage = Solid(20, 20, {220, 40, 40});
        map_->viewX = 320;  // points at their map places
        map_->viewY = 240;
        SceneFrameCount = 0;
        DungeonFrameCounter = 0;
    }
    void TearDown() override {
        kit::testing::StopDrawLog();
        WMapTest::TearDown();
    }
    template <class Fn>
    static std::vector<DrawCall> Logged(Fn&& draw) {
        // The log runs just around the callback, so calls made while a test prepares its state
        // stay out of the result.
        kit::testing::StartDrawLog();
        draw();
        kit::testing::StopDrawLog();
        return kit::testing::DrawLog();
    }
    // The window frame DrawWindowFrame(x, y, w, h, ·) drew, by its back panel.
    static bool HasWindow(const std::vector<DrawCall>& log, int x, int y, int w, int h) {
        for (const DrawCall& c : log) {
            // For the window (265, 75, 245, 190) the panel must span exactly (267, 65) to (621,
            // 380).
            if (c.kind == "stretched" && c.handle == MessageFrameImages[7] &&
                c.ints == std::vector<int>{x + 2, y - 10, x + w + 111, y + h + 115})
                return true;
        }
        return false;
    }
    static std::vector<DrawCall> Texts(const std::vector<DrawCall>& log) {
        std::vector<DrawCall> out;
        for (const DrawCall& c : log) {
            if (c.kind == "string") out.push_back(c);
        }
        return out;
    }
    // The result points into the caller's log, so keep that log in a named variable for as long as
    // the pointer is used; null means no such text.
    static const DrawCall* Text(const std::vector<DrawCall>& log, const std::string& text) {
        for (const DrawCall& c : log) {
            if (c.kind == "string" && c.text == text) return &c;
        }
        return nullptr;
    }
    std::vector<DrawCall> Draw() {
        kit::testing::StartDrawLog();
        DrawWorldMap();
        kit::testing::StopDrawLog();
        return kit::testing::DrawLog();
    }
    // Calls of `kind` whose first corner is (x, y).
    static std::vector<DrawCall> At(const std::vector<DrawCall>& log, const char* kind, int x, int y) {
        std::vector<DrawCall> out;
        for (const DrawCall& c : log) {
            // The size check comes first because calls of some kinds may carry fewer than two
            // integers. One pixel of slack on each axis absorbs rounding.
            if (c.kind == kind && c.ints.size() >= 2 && std::abs(c.ints[0] - x) <= 1 && std::abs(c.ints[1] - y) <= 1)
                out.push_back(c);
        }
        return out;
    }
    static const DrawCall* Rotated(const std::vector<DrawCall>& log, int handle) {
        for (const DrawCall& c : log) {
            if (c.kind == "rotated" && c.handle == handle) return &c;
        }
        return nullptr;
    }
};
}  // namespace wmap_draw_test
