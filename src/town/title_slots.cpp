// The save-slot list of the title: the slot heads and next-dungeon names it
// reads, and its state with the submenu and the delete confirmation. The
// readers keep ASCII literals (the fuzzing build compiles them as they are).
#include "core/game_state.h"
#include "core/input_state.h"
#include "core/menu_cursor.h"
#include "core/sound_objects.h"
#include "files/host_path.h"
#include "script/script_reader.h"
#include "script/script_tokens.h"
#include "script/text_tests.h"
#include "town/play_records.h"
#include "town/save_slots.h"
#include "town/slot_maintenance.h"
#include "town/title_draw.h"
#include "town/title_scene.h"

#include <cstdio>
#include <cstring>

// Fills the title's save-slot list and steps it frame by frame. The two reload methods act only
// while their flag is set, clear it, and refill the per-slot arrays: names and times from the save
// files, places from the dungeon script that the slot's heroine and phase select. UpdateSlotList
// is a state machine on subCursor, where -1 is the list, 0 to 3 the submenu and 100 or 101 the
// delete confirmation; a negative stateTimer restarts it at the list. A slot head is four name
// bytes and three time bytes, gathered in a local buffer so that a short file yields blank fields,
// not half-read ones.
void ReadSlotHead(std::FILE* file, uint8_t name[4], uint8_t time[3]) {
    uint8_t head[7];
    for (uint8_t& b : head) {
        const int c = std::fgetc(file);
        if (c == EOF) {
            std::memset(name, kNameBlank, 4);
            std::memset(time, 0xFF, 3);
            return;
        }
        b = static_cast<uint8_t>(c);
    }
    std::memcpy(name, head, 4);
    std::memcpy(time, head + 4, 3);
}

namespace {
// A damaged line may end in the first byte of a double-byte character.
void DropTrailingLeadByte(char* text) {
    size_t i = 0;
    while (text[i] != '\0') {
        // The walk goes by whole characters because the second byte of a double-byte character can
        // itself have a lead byte's value; testing the last byte alone could cut a complete
        // character in two.
        if (IsSjisLead(text[i]) && text[i + 1] == '\0') {
            text[i] = '\0';
            return;
        }
        i += SjisCharLength(text + i);
    }
}
}  // namespace

// The name is the line after the one whose first word is "name". The result stays empty when the
// file does not open, has no such word, or ends right at it.
void ReadDungeonPlaceName(const char* gamePath, char place[kSlotPlaceSize]) {
    place[0] = '\0';
    ScriptReader reader;
    if (!reader.Open(gamePath)) return;
    char line[kScriptLineSize];
    while (!reader.AtEnd()) {
        reader.ReadLine(line, sizeof line);
        const char first = line[0];
        if (first == '\0' || first == '/' || first == ';' || first == '\r' || first == '\n') continue;
        TokenizeLine(line, reader.Separators);
        if (!KeywordEquals(ScriptTokens[0], "name")) continue;
        // Leaves by break, not return, so that the reader is still closed below.
        if (reader.AtEnd()) break;
        reader.ReadLine(line, sizeof line);
        CopyTextBounded(place, line, kSlotPlaceSize);  // at most 19 bytes, never half a character
        DropTrailingLeadByte(place);
        break;
    }
    reader.Close();
}

void scTitle::ReloadSlotHeads() {
    if (!reloadSlotHeads) return;
    reloadSlotHeads = 0;
    for (int s = 0; s < kTitleSlotCount; ++s) {
        // Blanked before the file is opened, so a slot without a file shows as blank instead of
        // keeping what it showed before.
        std::memset(slotNames[s], kNameBlank, 4);
        std::memset(slotTimes[s], 0xFF, 3);
        std::FILE* file = OpenHostFile(SaveSlotPath(s).c_str(), "rb");
        if (file == nullptr) continue;
        ReadSlotHead(file, slotNames[s], slotTimes[s]);
        std::fclose(file);
    }
}

void scTitle::ReloadSlotPlaces() {
    if (!reloadSlotPlaces) return;
    reloadSlotPlaces = 0;
    for (int s = 0; s < kTitleSlotCount; ++s) {
        slotPlaces[s][0] = '\0';
        if (IsSaveSlotEmpty(s)) continue;
        // A heroine or phase outside the tables names no dungeon.
        const int heroine = slotHeroine[s];
        const int phase = slotPhase[s];
        // Must come before the lookup: it keeps the indices within the two heroines and sixteen
        // phases of NextDungeonTable. The place is already empty by then.
        if (heroine < 0 || heroine > 1 || phase < 0 || phase > 15) continue;
        char path[32];
        // Padded to four digits: a table entry of 7 gives "data\wmap\0007.dgn".
        std::snprintf(path, sizeof path, "data\\wmap\\%04d.dgn", NextDungeonTable[heroine][phase]);
        ReadDungeonPlaceName(path, slotPlaces[s]);
    }
}

namespace {
void Request(int sound) { RequestSoundEffect(&SoundEffectPool[sound], true, kNoSoundPosition); }
}  // namespace

bool scTitle::UpdateSlotList() {
    // State changes set stateTimer to -100, so a negative value means the list has just been
    // entered and all its counters start afresh.
    if (stateTimer < 0) {
        pulseTimer = stateTimer = panelTimer = 0;
        subCursor = -1;
    }
    if (subCursor == -1) {
        if (MoveMenuCursorVertical(&slot, 0, kTitleSlotCount - 1, false)) pulseTimer = 0;
        if (TitlePressed(BTN_Z)) {
            // An empty slot goes straight to entering a name for a new game; a used one opens the
            // submenu on its first row.
            if (IsSaveSlotEmpty(slot)) {
                state = kTitleNameNew;
                stateTimer = -100;
                cursor = 0;
                std::memset(nameEntered, kNameBlank, 4);
            } else {
                subCursor = 0;
                panelTimer = 0;
            }
        } else if (TitlePressed(BTN_X | BTN_ESC)) {
            state = kTitleMenuReturn;
            stateTimer = -100;
            cursor = 0;
        }
        // While the list has the input, panelTimer runs down to 0; in the submenu and the
        // confirmation it climbs to 12.
        if (panelTimer > 0) --panelTimer;
        return false;
    }
    if (subCursor < 100) {
        MoveMenuCursorVertical(&subCursor, 0, 3, false);
        if (TitlePressed(BTN_X | BTN_ESC)) {
            subCursor = -1;
        } else if (TitlePressed(BTN_Z)) {
            switch (subCursor) {
            case 0:
                state = kTitleStartPlay;
                stateTimer = -100;
                // The one path that can return true. State and timer are set before the call, so
                // whatever StartPlay writes to them stands.
                return StartPlay();
            case 1:
                std::memset(nameEntered, kNameBlank, 4);
                state = kTitleNameRename;
                stateTimer = -100;
                cursor = 0;
                return false;
            case 2:
                // The confirmation is stored as 100 plus the choice, so 101 starts on choice 1.
                subCursor = 101;
                panelTimer = 0;
                break;
            default:
                subCursor = -1;
                break;
            }
        }
        if (panelTimer < 12) ++panelTimer;
        return false;
    }
    // The delete confirmation, opened on "no".
    int choice = subCursor - 100;
    MoveMenuCursorVertical(&choice, 0, 1, false);
    // Backing out returns to submenu row 2, the one that opened the confirmation.
    if (TitlePressed(BTN_X | BTN_ESC) || (TitlePressed(BTN_Z) && choice == 1)) {
        subCursor = 2;
        panelTimer = 0;
    } else {
        subCursor = 100 + choice;
        // Only choice 0 can get here with Z pressed, since choice 1 was taken by the branch above.
        if (TitlePressed(BTN_Z)) {
            subCursor = -1;
            panelTimer = 0;
            stateTimer = -100;
            reloadSlotHeads = 1;
            const bool deleted = DeleteSaveSlot(slot);
            Request(kSeStomach);
            if (!deleted) {
                // A slot file that stays is reported, not passed over in silence.
                TitleMessageCode = 22;
                GoToMessage();
                return false;
            }
        }
    }
    if (panelTimer < 12) ++panelTimer;
    return false;
}
