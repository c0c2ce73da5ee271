// A headless kit whose writable folder holds "savedata", for the options
// record, its file and its screen.
#pragma once

#include "core/bgm.h"
#include "core/frame_timing.h"
#include "core/game_state.h"
#include "core/input_state.h"
#include "event/message_window.h"
#include "files/atomic_write.h"
#include "support/ui_fixture.h"
#include "town/config_file.h"
#include "town/options.h"

#include <gtest/gtest.h>

#include <string>

// Puts the globals that the options read and write into a known state around each test, and gives
// access to the files they leave. SetUp starts outside play, windowed, with a frame skip of 2;
// TearDown undoes what a test changed and applies the defaults through a temporary menu.
class OptionsTest : public UiDrawingTest {
protected:
    void SetUp() override {
        UiDrawingTest::SetUp();
        InitInput();
        UpdateInput(GameInput);
        SceneSelect = 0;
        WindowedFlag = 1;
        FrameTiming.FrameSkip = 2;
        ResetMessageWindow();
    }
    void TearDown() override {
        // The plan for failing writes is global and would otherwise carry over into later tests.
        SetAtomicWriteFaultPlan({});
        ResetMessageWindow();
        SetDefaultKeyConfig(GameInput.Assignment);
        SceneSelect = 0;
        FrameTiming.FrameSkip = 1;
        // The settings other tests read stay at their starting values.
        OptionsMenu defaults;
        InitOptionsMenu(defaults, true);
        GameRank = 0;
        TextSpeedStep = 1;
        UiDrawingTest::TearDown();
    }
    std::string ConfigPath() const { return folder_.str() + "/savedata/config.cfg"; }
    std::string ReadConfig() const { return Read(ConfigPath()); }
    std::string LaunchSettings() const { return Read(folder_.str() + "/default.dat"); }
    void WriteConfig(const std::string& bytes) const { folder_.Write("savedata/config.cfg", bytes); }
    static std::string Read(const std::string& path);
    static std::string Bytes(const OptionsMenu& o) {
        uint8_t bytes[kConfigFileSize];
        BuildConfigBytes(o, bytes);
        // The length is given explicitly, so zero bytes in the record do not cut the string short.
        return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
};

inline std::string OptionsTest::Read(const std::string& path) {
    std::string out;
    // A file that cannot be opened reads as an empty string, so a test sees a missing file as size
    // 0.
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        // c is an int so that EOF stays distinct from a byte of 0xFF.
        for (int c; (c = std::fgetc(f)) != EOF;) out.push_back(static_cast<char>(c));
        std::fclose(f);
    }
    return out;
}
