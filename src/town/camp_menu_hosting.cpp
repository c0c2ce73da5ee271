// Screens the camp menu hosts: the options (row 4), the gear screen (row 6)
// and the floor's store (row 7), which take GameFloor meanwhile.
#include "characters/player.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/input_state.h"
#include "core/sound_objects.h"
#include "event/message_window.h"
#include "items/gear_view.h"
#include "kit/graph.h"
#include "town/camp_menu_parts.h"
#include "town/facility_menu.h"
#include "town/message_codes.h"
#include "town/options.h"

#include <new>

namespace {
// This overwrites the capture that OpenCampMenu took. The camp background needs that one only
// during the opening and set-up states, which are over by now.
void Capture() { GetDrawScreenGraph(0, 0, 640, 480, WorkScreen); }
}  // namespace

void CampOpenOptions(CampMenu* m) {
    // The options are made and initialised before any menu state changes, so a failure leaves her
    // in the main menu with only a sound and a message.
    auto options = std::unique_ptr<OptionsMenu>(new (std::nothrow) OptionsMenu);
    if (!options || InitOptionsMenu(*options, false) == -1) {
        // No save folder: the options cannot be kept, so they do not open.
        CampRequestPool(kSeSysBoo);
        char text[96];
        FormatMessageCode(-1, text, sizeof text);
        MessageWindow.SetMessage(text, "", -1, -1, false);
        return;
    }
    *m->playerState = kCampOptions;
    *m->frame = 0;
    Capture();
    m->options = std::move(options);
    // The first step runs in the same frame. It may already set `closing`, which is then handled
    // at once.
    StepOptionsMenu(*m->options);
    if (m->options->closing) CampStepOptions(m);
}

void CampStepOptions(CampMenu* m) {
    if (!m->options) {
        CampSetUp(m);
        return;
    }
    if (!m->options->closing) StepOptionsMenu(*m->options);
    // Tested again rather than in an else, because the step just above may have set it. CampSetUp
    // then leads back to the main menu.
    if (m->options->closing) {
        m->options.reset();
        *m->frame = 0;
        CampSetUp(m);
    }
}

void CampOpenGearScreen(CampMenu* m) {
    *m->playerState = kCampScreenBase + GameFloor;
    *m->frame = -100;
    // The state set above holds kCampScreenBase plus the old floor number, so it has to be
    // computed before GameFloor is overwritten. CampStepScreen subtracts the base to get the floor
    // back.
    GameFloor = kGearScreenFirst;
    m->gearView.reset(new (std::nothrow) GearView);
    Capture();
    CampStepScreen(m);
}

void CampOpenStore(CampMenu* m) {
    const int code = CampStoreCode(m->player->useCode);
    // No store means leaving before the state or GameFloor is touched.
    if (code == 0) return;
    *m->playerState = kCampScreenBase + GameFloor;
    *m->frame = 0;
    Capture();
    m->store = CreateFacilityMenu(code);
    GameFloor = code;
    MoneyShown = DungeonMoney;
    m->gearView.reset(new (std::nothrow) GearView);
    // This comes before the first step, which runs in the same frame as the Z press that chose the
    // row.
    ResetInputState(GameInput);
    CampStepScreen(m);
}

void CampStepScreen(CampMenu* m) {
    const int state = *m->playerState;
    if (m->gearView) {
        HostFacilityMenu(m->store, *m->gearView, *m->frame);
    } else {
        GameFloor = 0;  // no view could be made: the screen ends at once
    }
    // GameFloor is the signal between the two sides: nonzero keeps the hosted screen running, and
    // 0 means it has ended.
    if (GameFloor != 0) return;
    m->store.reset();
    if (m->gearView) {
        // The view has to undo its merge while it still exists, and before the gear slots are
        // checked against the bag.
        m->gearView->UnmergeGear();
        m->gearView.reset();
    }
    GameFloor = state - kCampScreenBase;
    DropUnheldFromList(GearSlots, kGearSlotCount, DungeonBag);
    m->listCursor[0] = m->listCursor[1] = 0;
    // The lists are copies of bag entries, so they are made anew after a screen that may have
    // changed the bag.
    BuildCampMenuItemLists(m);
    m->menuCursor = 6;
    CampSetState(m, kCampMenuFromStore);
}
