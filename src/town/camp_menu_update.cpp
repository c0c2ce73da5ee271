// The camp menu's frame: its states, the main menu and the rest.
#include "characters/player.h"
#include "characters/player_stats.h"
#include "core/bgm.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/menu_cursor.h"
#include "core/sound_names.h"
#include "core/sound_objects.h"
#include "core/voices.h"
#include "dungeon/floor_keys.h"
#include "dungeon/session.h"
#include "event/message_window.h"
#include "items/item_handle.h"
#include "items/item_table.h"
#include "kit/graph.h"
#include "town/camp_menu_parts.h"
#include "town/camp_menu_texts.h"
#include "town/facility_menu.h"

#include <algorithm>

namespace {
constexpr int kOpeningFrames = 35;
constexpr int kLeavingFrames = 30;
constexpr int kRestFrames = 60;
// Fullness is counted in tenths of a percent here: the rest row's help calls this cost 20%.
constexpr int kRestFullnessCost = 200;
constexpr int kHalfVolume = 127;
constexpr int kFullVolume = 255;
constexpr int kPageStep = 10;
constexpr int kTakeOffAllHold = 50;

bool Pressed(uint32_t button) { return IsButtonPressedNow(0, button, GameInput); }

void Say(const char* line1, const char* line2 = "") { MessageWindow.SetMessage(line1, line2, -1, -1, false); }

// The callers read -1 as "the main menu", so a further list state must be added here before its
// cursor and entries are used.
int ListOfState(int state) {
    if (state == kCampRingList) return kCampRingTab;
    if (state == kCampFindList) return kCampFindTab;
    return -1;
}

// The case numbers are the row indices of kCampRows. A refused rest changes no state, so the menu
// stays and the reason takes the help's place.
void MainMenuAction(CampMenu* m) {
    switch (m->menuCursor) {
    case 0:
        if (const char* refusal = CampRestRefusal(m)) {
            Say(refusal);
        } else {
            CampSetState(m, kCampResting);
        }
        break;
    case 1: CampSetState(m, kCampWholeMap); break;
    case 2: CampSetState(m, kCampRingList); break;
    case 3: CampSetState(m, kCampFindList); break;
    case 4: CampOpenOptions(m); break;
    case 5: CampLeave(m); break;
    case 6: CampOpenGearScreen(m); break;
    case 7: CampOpenStore(m); break;
    default: break;
    }
}

// A main-menu state or a list, after its first frame.
void StepMenuOrList(CampMenu* m) {
    const int list = ListOfState(*m->playerState);
    const int count = list < 0 ? CampMainRowCount(m) : m->listCount[list];
    int* cursor = list < 0 ? &m->menuCursor : &m->listCursor[list];
    // The cursor can lie past the end when the list or the row count has shrunk. With no entries
    // it becomes 0 and both movement calls are skipped, since their range would end at -1.
    if (*cursor >= count) *cursor = 0;
    if (count > 0) {
        // A cursor move uses up the frame: the keys below are not read until the next one.
        if (MoveMenuCursorVertical(cursor, 0, count - 1, false)) {
            CampShowHelp(m);
            return;
        }
        if (MoveMenuCursorHorizontal(cursor, 0, count - 1, -kPageStep, kPageStep, false, false)) {
            CampShowHelp(m);
            return;
        }
    }
    if (Pressed(BTN_Z)) {
        // The chosen row may have changed the state, so nothing more is read against the old one.
        if (list < 0) {
            MainMenuAction(m);
            return;
        }
        if (list == kCampRingTab && count > 0) CampWearRing(m);
    }
    if (list == kCampRingTab && count > 0 && Pressed(BTN_LSHIFT)) CampTakeOffRing(m);
    // Equality makes one long hold clear the places once, when the counter passes 50. In the ring
    // list the press that began the hold has already taken off the ring under the cursor.
    if (ButtonHoldCounters.LShift == kTakeOffAllHold) CampTakeOffAllRings(m);
    if (list >= 0 && Pressed(BTN_A)) {
        CampSortList(m, list);
        return;
    }
    if (CampCancelPressed()) {
        if (list < 0) {
            CampLeave(m);
        } else if (list == kCampRingTab) {
            CampSetState(m, kCampMenuFromRings);
            // Wearing and taking off change only the ring places, and the stats catch up here when
            // she leaves the ring list.
            RecalcPlayerStats(PlayerStatBlock, m->dungeon, true);
        } else {
            CampSetState(m, kCampMenuFromFinds);
        }
    }
}
}  // namespace

void CampSetState(CampMenu* m, int state) {
    *m->playerState = state;
    *m->frame = -1;
}

bool CampCancelPressed() { return Pressed(BTN_X) || Pressed(BTN_ESC); }

void CampRequest(const char* sound) {
    // A name that is not found makes no sound and is no error.
    if (StSound* s = SoundEffectNamed(sound)) RequestSoundEffect(s, true, kNoSoundPosition);
}
void CampRequestPool(int index) { RequestSoundEffect(&SoundEffectPool[index], true, kNoSoundPosition); }

// Rows are numbered without gaps, so the last one decides the count. A store makes it 8 and
// thereby shows the gear row as well; the item box alone makes it 7.
int CampMainRowCount(const CampMenu* m) {
    const Player* p = m->player;
    if (p && CampStoreCode(p->useCode) != 0) return 8;
    if (m->dungeon && m->dungeon->allow_sroomitembox) return 7;
    return 6;
}

void CampShowHelp(CampMenu* m) {
    const int list = ListOfState(*m->playerState);
    if (list < 0) {
        const int row = std::clamp(m->menuCursor, 0, kCampMainRowMax - 1);
        Say(kCampRows[row].help1, kCampRows[row].help2);
        return;
    }
    const ItemSlot* entries = list == kCampRingTab ? m->ringList : m->materialList;
    const int cursor = m->listCursor[list];
    // With an empty list the message window keeps its present text.
    if (cursor >= 0 && cursor < m->listCount[list] && entries[cursor].handle != -1) {
        const ItemHandle h = entries[cursor].handle;
        if (const ItemRecord* r = ItemRecordOf(h)) MessageWindow.SetMessage(r->desc1, r->desc2, -1, -10000 - h, false);
    }
    // Scrolling is settled here because each cursor move in a list ends in this function.
    ClampScrollToCursor(&m->listFirstVisible[list], &m->listCursor[list], kCampListLines);
}

// Runs after the opening and again whenever the options close, so each step has to bear repeating.
void CampSetUp(CampMenu* m) {
    MessageWindow.ClearMessagePages();
    CloseMessageWindow();
    CampRequestPool(kSeSysMenu);
    StartFadeOf(BgmMasterFade, 1, kHalfVolume);
    // The picture is loaded once and kept. After a failed load the handle is still -1, so the next
    // set-up tries again.
    if (CampBackgroundGraph == -1) {
        char path[64];
        CampBackgroundPath(MapChipName, path, sizeof path);
        CampBackgroundGraph = LoadGraphFile(path);
        CampBackgroundFlag = CampBackgroundGraph != -1 ? 1 : 0;
    }
    CampSetState(m, kCampMenuFromOpening);
}

void CampLeave(CampMenu* m) {
    CampSetState(m, kCampLeaving);
    CloseMessageWindow();
    // The music rises over the same 30 frames that UpdateCampMenu waits before it reports the end.
    StartFadeOf(BgmMasterFade, kLeavingFrames, kFullVolume);
}

const char* CampRestRefusal(const CampMenu* m) {
    const Player& h = *m->player;
    if (m->dungeon && m->dungeon->sroom_norest) return "ここでは休息を取ることができません。";
    // Full HP alone does not refuse a rest, as she may still have a status to cure. The cap is the
    // same product that OpenCampMenu cuts her HP to.
    if (h.hp >= static_cast<int>(h.maxHp * PlayerStatBlock.HpFactor) && h.HasNoStatus()) {
        return "すでに体力がまんたんです。";
    }
    // savedHyper is read because opening the menu set her own value to 0. With it she may rest on
    // less than the cost, and CampStepRest then stops her fullness at 0.
    if (h.Fullness < kRestFullnessCost && !m->savedHyper) return "腹ぺこで休めそうにない……";
    return nullptr;
}

// A rest has three parts: 60 frames in which cancelling costs nothing, one frame that heals and
// charges, and a wait for the gauges. Cancel is not read after the first part.
void CampStepRest(CampMenu* m) {
    Player& h = *m->player;
    const int n = *m->frame;
    if (n == 0) CloseMessageWindow();
    if (n < kRestFrames) {
        if (CampCancelPressed()) {
            CampRequestPool(kSeSysCancel);
            CampSetState(m, kCampMenuFromRest);
        }
        return;
    }
    // Equality is what makes the cost fall once, since the state usually lasts for more frames
    // while the gauges move.
    if (n == kRestFrames) {
        h.ChangeHp(static_cast<int>(h.maxHp * PlayerStatBlock.HpFactor), false, false);
        h.Fullness = std::max(0, h.Fullness - kRestFullnessCost);
        for (int& t : h.statusTimers) t = -1;
    }
    // EaseGaugeDisplay moves the shown values at the start of each update, and the menu returns
    // only when both have reached the real ones.
    if (h.ShownHp == h.hp && h.ShownFullness == h.Fullness) {
        PlayVoiceClip26Or27();
        CampSetState(m, kCampMenuFromRest);
    }
}

// Returns false when the menu is over or has no player; true means call again next frame. One step
// runs per call, chosen by the state as it stands after the opening check.
bool UpdateCampMenu(CampMenu* m) {
    if (m == nullptr || m->player == nullptr) return false;
    EaseGaugeDisplay(*m->player);
    // References, because the steps below write the same fields through the menu's pointers and
    // the increment at the end has to count from what they left.
    int& state = *m->playerState;
    int& n = *m->frame;
    // The opening ends inside this update and set-up follows in the same call. Gear is merged
    // first, so the lists are built from the completed bag.
    if (state == kCampOpening && n > kOpeningFrames) {
        MergeCampGear(m);
        m->listCursor[0] = m->listCursor[1] = 0;
        BuildCampMenuItemLists(m);
        state = kCampSetUp;
        n = 0;
    }
    if (state == kCampSetUp) {
        CampSetUp(m);
    } else if (state == kCampLeaving) {
        // This leaves before the counter is raised, so any further call returns false again.
        if (n >= kLeavingFrames) return false;
    } else if (state == kCampOptions) {
        CampStepOptions(m);
    } else if (IsCampMainMenuState(state) || state == kCampRingList || state == kCampFindList) {
        // The first update of a menu or list only shows its help and reads no keys.
        if (n == 0) {
            CampShowHelp(m);
        } else {
            StepMenuOrList(m);
        }
    } else if (state == kCampResting) {
        CampStepRest(m);
    } else if (state == kCampWholeMap) {
        CampStepWholeMap(m);
    } else if (IsCampScreenState(state)) {
        CampStepScreen(m);
    }
    ++n;
    // The message window rests while the options are open. When they fail to open the pointer
    // stays null, so the error text still runs.
    if (!m->options) MessageWindow.Update();
    return true;
}
