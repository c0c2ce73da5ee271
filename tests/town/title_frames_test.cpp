// The title's screens through the real loop, compared with golden pictures
// in tests/fixtures/town. Write them anew only on purpose, with
// POMURA_UPDATE_GOLDEN=1, and look at them before committing.
#include "title_fixture.h"

#include "kit/frame.h"
#include "support/golden_frame.h"
#include "town/slot_maintenance.h"
#include "town/save_slots.h"

#include <cstring>
#include <map>

using namespace title_test;

namespace {
struct Shot {
    int state;
    int frame;  // the state's frame drawn
    const char* name;
};
}  // namespace

TEST_F(TitleSceneTest, FramesMatchTheGoldenPictures) {
    // One used slot, for the list's panel.
    ResetGameProgress();
    PHASE = 3;
    const uint8_t name[4] = {0, 11, 0xFF, 172};
    std::memcpy(SaveName, name, 4);
    CurrentSaveSlot = 0;
    ASSERT_EQ(WriteSaveSlot(), 0);
    ResetGameProgress();
    const Shot shots[] = {
        {kTitleMenu, 30, "title_menu_frame30"},       {kTitleMenu, 90, "title_menu_frame90"},
        {kTitleSlotList, 40, "title_slot_list"},      {kTitleNameNew, 40, "title_name_entry"},
        {kTitleHeroineChoice, 10, "title_heroine10"}, {kTitleHeroineChoice, 50, "title_heroine50"},
        {kTitleDifficulty, 30, "title_difficulty"},
    };
    std::map<std::string, bool> saved;
    const std::string folder = folder_.str();
    WatchedTitle::onStep = [&](scTitle& t) {
        for (const Shot& s : shots) {
            if (t.state != s.state || t.stateTimer != s.frame + 1 || saved[s.name]) continue;
            saved[s.name] = true;
            SaveFramePng((folder + "/" + s.name + ".png").c_str());
        }
    };
    // The menu's intro; the list over slot 0 and its panel; slot 1 and two
    // characters; the end button, the heroine choice; the difficulty.
    std::vector<Press> keys = {{KEY_Z, 45}, {KEY_DOWN}, {KEY_Z, 6}, {KEY_Z}, {KEY_DOWN}, {KEY_Z, 45}};
    for (int i = 0; i < 5; ++i) keys.push_back({KEY_DOWN});
    keys.push_back({KEY_RIGHT});
    keys.push_back({KEY_Z, 80});
    keys.push_back({KEY_Z, 40});
    Run(keys, 10, kTitleMenu, 95);
    for (const Shot& s : shots) {
        ASSERT_TRUE(saved[s.name]) << s.name;
        ExpectGoldenFrame(folder + "/" + s.name + ".png", std::string("town/") + s.name);
    }
}

TEST_F(TitleSceneTest, TheMessageMatchesItsGoldenPicture) {
    GameParams[0] = 0;
    bool saved = false;
    const std::string path = folder_.str() + "/message.png";
    WatchedTitle::onStep = [&](scTitle& t) {
        if (t.state == kTitleMessage && t.stateTimer == 31 && !saved) {
            saved = true;
            SaveFramePng(path.c_str());
            kit::testing::RequestClose();
        }
    };
    Run({}, 100, kTitleMessage, 0);
    ASSERT_TRUE(saved);
    ExpectGoldenFrame(path, "town/title_message");
}
