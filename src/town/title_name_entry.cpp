// The name entry of the title, for a new game (state 11) and for renaming a
// slot (state 12): a grid of 208 cells whose columns run right to left.
#include "core/input_state.h"
#include "core/menu_cursor.h"
#include "core/sound_objects.h"
#include "event/message_window.h"
#include "kit/font.h"
#include "town/play_records.h"
#include "town/slot_maintenance.h"
#include "town/title_draw.h"
#include "town/title_scene.h"

#include <algorithm>

namespace {
// Up and Down within the cell's column, wrapping inside it.
int MoveInColumn(int cell) {
    // The cursor works on the row within the column, so a column of five rows from cell 10 turns
    // cell 12 into row 2 and back.
    const NameColumn c = NameColumnOf(cell);
    int row = cell - c.first;
    MoveMenuCursorVertical(&row, 0, c.rows - 1, false);
    return c.first + row;
}

// Left and Right between the columns.
int MoveAcrossColumns(int cell) {
    // Starting in the middle of 0 to 2 lets one move show its direction: 0 is left, 2 is right.
    int step = 1;
    if (!MoveMenuCursorHorizontal(&step, 0, 2, -1, 1, true, false)) return cell;
    return step < 1 ? NameGridLeft(cell) : NameGridRight(cell);
}
}  // namespace

bool scTitle::UpdateNameEntry() {
    if (stateTimer < 0) {
        pulseTimer = stateTimer = 0;
        subCursor = 0;
        // Typing resumes behind the last filled character: two characters give position 2, a full
        // name gives 3, the last one, and an empty name 0.
        for (int i = 3; i >= 0; --i) {
            if (nameEntered[i] != kNameBlank) {
                subCursor = std::min(i + 1, 3);
                break;
            }
        }
        ResetMessageWindow();
        if (nameFont <= 0) nameFont = CreateFontToHandle(nullptr, 20, -1, 1);
    }
    cursor = MoveInColumn(cursor);
    cursor = MoveAcrossColumns(cursor);
    if (TitlePressed(BTN_X | BTN_ESC)) {
        // Only a blank first position leaves the screen. Elsewhere the current position is blanked
        // and the cursor steps back, so with two characters typed the first press moves from 2 to
        // 1 and the second removes the character at 1.
        if (nameEntered[subCursor] == kNameBlank && subCursor == 0) {
            state = kTitleSlotList;
            stateTimer = -100;
            return false;
        }
        nameEntered[subCursor] = kNameBlank;
        subCursor = std::max(subCursor - 1, 0);
        return false;
    }
    if (!TitlePressed(BTN_Z)) return false;
    if (cursor != kNameEndButton) {
        // An empty grid cell is stored as kNameBlank, so the tests for a blank name recognise it.
        nameEntered[subCursor] = nameTable[cursor][0] == '\0' ? kNameBlank : static_cast<uint8_t>(cursor);
        // After the fourth character the grid cursor jumps to the end button, so another Z
        // confirms the name.
        if (++subCursor >= 4) {
            subCursor = 3;
            cursor = kNameEndButton;
        }
        return false;
    }
    // A name of four blanks is refused because IsSaveSlotEmpty takes it as the mark of an empty
    // slot.
    if (std::all_of(nameEntered, nameEntered + 4, [](uint8_t b) { return b == kNameBlank; })) {
        RequestSoundEffect(&SoundEffectPool[kSeSysBoo], true, kNoSoundPosition);
        SoundEffectPool[kSeSysEnter].requestCount = 0;
        return false;
    }
    // A new game keeps the name in nameEntered until NewGame copies it to SaveName; a rename
    // writes it to the slot file at once.
    if (state == kTitleNameNew) {
        state = kTitleHeroineIntro;
        stateTimer = -100;
        return false;
    }
    TitleMessageCode = RewriteSaveSlotName(nameEntered, slot);
    if (TitleMessageCode != 0) {
        GoToMessage();
        return false;
    }
    state = kTitleSlotList;
    reloadSlotHeads = 1;
    stateTimer = -100;
    return false;
}
