// A test scene that hosts a facility menu as the world map does: it steps
// the menu with HostFacilityMenu and draws it with DrawHostedFacilityMenu
// over a plain backdrop, updates and draws the message window, presses the
// scripted keys on the frames given (held for one frame), saves the frames
// given as PNGs, and ends when GameFloor is 0 or after the last frame.
#pragma once

#include "core/game_state.h"
#include "core/scene.h"
#include "event/message_window.h"
#include "items/gear_view.h"
#include "kit/draw_shape.h"
#include "kit/frame.h"
#include "kit/testing.h"
#include "town/facility_menu.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct HostedMenuScript {
    int entryCode = 0;
    std::map<int, int> keys;                 // frame → key code pressed on it
    std::map<int, std::string> captures;     // frame → file name (no ".png")
    int lastFrame = 0;
    uint32_t backdrop = 0;                   // PackColor of the map below
    std::string folder;                      // where the captures go
    // Called after every frame with the menu (null once closed).
    std::function<void(const WmapSpecialMenu*)> onFrame;
};

struct HostedMenuRun {
    int frames = 0;
    std::map<std::string, std::string> frameFiles;  // capture name → path
    std::vector<int> floors;                        // GameFloor after each frame
};

class HostedMenuScene : public Scene {
public:
    // The script and the record of the run the scenes of a test share.
    static inline HostedMenuScript script;
    static inline HostedMenuRun run;

    bool Start() override {
        gearView_ = new GearView;
        GameFloor = script.entryCode;
        PlayFrame = -100;
        return true;
    }
    ~HostedMenuScene() override {
        menu_.reset();
        DestroyGearView(gearView_);
    }
    void Step() override {
        const int frame = ++run.frames;
        HostFacilityMenu(menu_, *gearView_, PlayFrame);
        MessageWindow.Update();
        ClearDrawTarget();
        DrawRectShape(0, 0, 640, 480, script.backdrop, 1);
        DrawHostedFacilityMenu(menu_, *gearView_, PlayFrame);
        MessageWindow.Draw(false);
        run.floors.push_back(GameFloor);
        if (script.onFrame) script.onFrame(menu_.get());
        if (auto c = script.captures.find(frame); c != script.captures.end()) {
            const std::string path = script.folder + "/" + c->second + ".png";
            SaveFramePng(path.c_str());
            run.frameFiles[c->second] = path;
        }
        kit::testing::ReleaseAllKeys();
        if (auto k = script.keys.find(frame + 1); k != script.keys.end()) kit::testing::SetKey(k->second, true);
        if (GameFloor == 0 || frame >= script.lastFrame) SceneSelect = -1;
    }

    // Makes this scene for SetSceneFactory.
    static Scene* Make(int select) { return select == 0 ? new HostedMenuScene : nullptr; }

private:
    std::unique_ptr<WmapSpecialMenu> menu_;
    GearView* gearView_ = nullptr;
};
