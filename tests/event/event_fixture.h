// A headless kit with a fresh event system in CurrentEventSystem, event files
// written into the temporary game folder, and frames of the runner driven
// with scripted keys.
#pragma once

#include "core/game_state.h"
#include "core/input_state.h"
#include "core/system_state.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "event/event_system.h"
#include "event/global_variables.h"
#include "event/message_window.h"
#include "files/data_file.h"
#include "kit/draw_shape.h"
#include "kit/file_source.h"
#include "kit/draw_state.h"
#include "kit/draw_target.h"
#include "kit/frame.h"
#include "kit/graph.h"
#include "kit/input.h"
#include "kit/testing.h"
#include "script/eval.h"
#include "script/macro_table.h"
#include "support/headless.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

class EventTest : public HeadlessKitTest {
protected:
    void SetUp() override {
        HeadlessKitTest::SetUp();
        InstallFileLayer();  // as start-up does: the kit reads through the file layer
        MakeStandardColours();
        InitSystemState();
        InitInput();
        ResetInputState(GameInput);
        std::memset(GFB, 0, sizeof GFB);
        std::memset(GFC, 0, sizeof GFC);
        GameFloor = 0;
        GameArea = -10;
        SceneSelect = 1;
        SceneFrameCount = 1;
        EventsSuspended = 0;
        DiveEnding = 0;
        EventFileName[0] = '\0';
        EventLineBudget = kDefaultEventLineBudget;
        EventStartBudget = kDefaultEventStartBudget;
        for (auto& slot : EvalListenerSlots) slot = nullptr;
        EvalListenerSlots[3] = &provider_;
        GameMainStopped = FieldHidden = 0;
        CurrentSession = nullptr;
        events_ = std::make_unique<EventSystem>();
        CurrentEventSystem = events_.get();
        InitEventSystem();
    }
    void TearDown() override {
        ShutdownEventSystem(*events_);
        CurrentEventSystem = nullptr;
        events_.reset();
        EventFileName[0] = '\0';
        EvalListenerSlots[3] = nullptr;
        kit::testing::ReleaseAllKeys();
        kit::SetFileSource(nullptr);
        HeadlessKitTest::TearDown();
    }

    // Writes "data/ev/<name>.evt".
    void WriteEvent(const std::string& name, const std::string& text) const {
        folder_.Write("data/ev/" + name + ".evt", text);
    }
    // Writes a w × h PNG of one colour under the game folder; with a second
    // colour the rectangle (rx, ry, rw, rh) has it.
    void WritePicture(const std::string& relative, int w, int h, uint32_t colour, uint32_t inner = 0,
                      int rx = 0, int ry = 0, int rw = 0, int rh = 0) const {
        const std::filesystem::path path = folder_.path() / relative;
        std::filesystem::create_directories(path.parent_path());
        const int g = CreateDrawableScreen(w, h, 0);
        FillGraphColor(g, colour >> 16 & 0xFF, colour >> 8 & 0xFF, colour & 0xFF);
        if (rw > 0) {
            const int before = kit::CurrentTargetScreen();
            SetDrawTargetScreen(g);
            DrawRectShape(rx, ry, rx + rw, ry + rh, PackColor(inner >> 16 & 0xFF, inner >> 8 & 0xFF, inner & 0xFF), 1);
            SetDrawTargetScreen(before);
        }
        SaveGraphPng(g, path.string().c_str());
        DeleteGraphHandle(g);
    }
    // Names the event to start at the next runner frame.
    static void Start(const char* name) {
        std::strncpy(EventFileName, name, kEventFileNameSize - 1);
        eventframe = -1;
    }
    // Reads the scripted keys (as the end of a frame does) and runs one frame.
    bool Frame() {
        UpdateInput(GameInput);
        ++SceneFrameCount;
        return RunEventFrame();
    }
    // n frames; false when one of them ended the scene.
    bool Frames(int n) {
        for (int i = 0; i < n; ++i) {
            if (!Frame()) return false;
        }
        return true;
    }
    static void Key(int key, bool down) { kit::testing::SetKey(key, down); }
    // A line run as a stored command of an open event (statements need an
    // open file to act).
    int Line(const char* text) {
        if (!events_->reader.IsOpen()) {
            WriteEvent("open", "; an open event for stored commands\n");
            events_->reader.Open("data/ev/open.evt");
        }
        return events_->ExecuteLine(text, events_->reader);
    }

    EventSystem& es() { return *events_; }

    std::unique_ptr<EventSystem> events_;
    GlobalVariableProvider provider_;
};
