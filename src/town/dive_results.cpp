// The result of a dive: what comes home, the statistics, the save, and the
// input of the three result screens.
#include "characters/player_stats.h"
#include "core/game_state.h"
#include "core/input_state.h"
#include "core/menu_cursor.h"
#include "core/sound_objects.h"
#include "event/message_window.h"
#include "items/equipment.h"
#include "items/item_table.h"
#include "town/message_codes.h"
#include "town/options.h"
#include "town/play_records.h"
#include "town/ring_carry_list.h"
#include "town/save_slots.h"
#include "town/world_map.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr int kFirstScreenFrames = 40;
// DrawBlock counts the total up from frame 245 over 53 steps, and 245 + 53 = 298. A change to that
// timing has to be matched here.
constexpr int kListsShown = 298;  // the second screen's animation is complete
constexpr int kResultRows = 7;
constexpr int kStatDives = 2, kStatClears = 3, kStatFalls = 4;

bool Pressed(uint32_t mask) { return IsButtonPressedNow(0, mask, GameInput); }
bool AnyKey() { return Pressed(BTN_Z) || Pressed(BTN_X) || Pressed(BTN_ESC); }

int PriceOf(ItemHandle h) {
    const ItemRecord* r = ItemRecordOf(h);
    return r ? r->price : 0;
}

// Puts `count` of h into the home inventory: onto its stack up to 99, the
// rest into a free entry; only with none is anything lost.
void BringHome(ItemHandle h, int count) {
    // What AddToSlotList could not take is worked out from its return value, and only that
    // remainder needs an entry of its own.
    const int taken = AddToSlotList(HomeInventory, kBagSize, h, count);
    const int rest = count - taken;
    if (rest <= 0) return;
    const int empty = FindPairByKey(HomeInventory, kBagSize, -1);
    if (empty >= 0) {
        HomeInventory[empty] = {h, static_cast<uint8_t>(std::min(rest, kMaxStackCount))};
    } else {
        std::fprintf(stderr, "dive result: no room at home, %d of item %d lost\n", rest, ItemIdOf(h));
    }
}

void EmptyBag() { std::fill(std::begin(DungeonBag), std::end(DungeonBag), ItemSlot{}); }

int CountUsed(const ItemSlot* list) {
    return static_cast<int>(std::count_if(list, list + kBagSize, [](const ItemSlot& s) { return s.handle != -1; }));
}
}  // namespace

void WMap::FirstResultFrame(int outcome) {
    // Everything the later screens read is cleared first, because a trial or a fall fills none of
    // it and would otherwise show the previous dive's lists and total.
    for (auto& list : resultLists) std::fill(std::begin(list), std::end(list), ItemSlot{});
    std::fill(std::begin(resultCounts), std::end(resultCounts), 0);
    std::fill(std::begin(resultCursors), std::end(resultCursors), 0);
    std::fill(std::begin(resultTops), std::end(resultTops), 0);
    resultTab = 0;
    resultValues[0] = resultValues[1] = 0;
    resultPoints = 0;
    // EnterChosenDungeon limits the ring count in the same way, so this covers exactly the list
    // entries that left home at the start.
    const int carried = std::clamp<int>(CurrentDungeon.equip_max, 0, kRingCarryCount);
    if (CurrentDungeon.difficulty == -1) {
        // A trial keeps nothing found and gives back what it took.
        EmptyBag();
        // The gear goes back to the copy made on entry, whatever happened to the slots during the
        // dive. The loops below then return one of each to the home inventory, from which
        // EnterChosenDungeon had removed it.
        std::copy(std::begin(DiveGearSlots), std::end(DiveGearSlots), GearSlots);
        // Rings past `carried` stayed at home, so bringing those back as well would duplicate
        // them.
        for (int i = 0; i < carried; ++i) {
            if (RingCarryList[i] != -1) BringHome(RingCarryList[i], 1);
        }
        for (ItemHandle h : GearSlots) {
            if (h != -1) BringHome(h, 1);
        }
        DungeonMoney = 0;
    } else {
        ++PlayStatistics[kStatDives];
        // The money is counted before the branches below, so a fall adds it to the statistics
        // although it is then lost. The max keeps a negative amount from turning into a huge
        // unsigned one.
        PlayStatistics[kStatMoneyEarned] += static_cast<uint32_t>(std::max(DungeonMoney, 0));
        if (outcome == 1) {
            ++PlayStatistics[kStatFalls];
            EmptyBag();
            // The gear and carried rings were taken out of the home inventory at the start, so
            // clearing the lists without BringHome is what makes them lost.
            std::fill(std::begin(GearSlots), std::end(GearSlots), -1);
            std::fill(std::begin(RingCarryList), std::end(RingCarryList), -1);
            std::fill(std::begin(RingSlots), std::end(RingSlots), -1);
            DungeonMoney = 0;
        } else {
            ++PlayStatistics[kStatClears];
            for (const ItemSlot& s : DungeonBag) {
                if (s.handle == -1) continue;
                const int id = ItemIdOf(s.handle);
                // Ids 10000 … 19999 go to list 0 and 20000 … 29999 to list 1. Any other id is left
                // off the screens but still reaches home in the loop over the bag further down.
                const int list = id >= 10000 && id <= 19999 ? 0 : id >= 20000 && id <= 29999 ? 1 : -1;
                if (list < 0 || resultCounts[list] >= kBagSize) continue;
                resultLists[list][resultCounts[list]++] = s;
                resultValues[list] += PriceOf(s.handle);
            }
            // The carried rings went in with her: they are not finds.
            for (int i = 0; i < carried; ++i) {
                // This must run while RingCarryList still holds the rings of the start; the list
                // is refilled near the end of this branch.
                const int at = RingCarryList[i] == -1 ? -1 : FindPairByKey(resultLists[0], kBagSize, RingCarryList[i]);
                if (at >= 0) RemoveFromSlot(resultLists[0], kBagSize, at, 1);
            }
            // Taking out a ring can empty an entry, so the count used for cursor and scrolling is
            // made anew.
            resultCounts[0] = CountUsed(resultLists[0]);
            resultPoints = 10 * DungeonMoney + resultValues[0] + resultValues[1];
            // Money counts 10 points a piece and gear 5 times its price, the same factors as in
            // DrawMoneyLine and DrawGearLine: 120 money gives 1200 points, a gear item priced 50
            // gives 250.
            for (ItemHandle h : GearSlots) {
                if (h != -1) resultPoints += 5 * PriceOf(h);
            }
            for (ItemSlot& s : DungeonBag) {
                if (s.handle != -1) BringHome(s.handle, s.count);
                s = ItemSlot{};
            }
            // Gear lives in GearSlots and was not put into the bag, so it needs its own way home.
            // The slots keep their handles, which the second screen still draws.
            for (ItemHandle h : GearSlots) {
                if (h != -1) BringHome(h, 1);
            }
            // DungeonMoney is left standing here because the second screen shows it; StepResults
            // clears it when that screen closes.
            HomeMoney = std::clamp(HomeMoney + DungeonMoney, 0, kHomeMoneyCap);
            MoneyShown = HomeMoney;
            std::fill(std::begin(RingCarryList), std::end(RingCarryList), -1);
            CopyRingsToList(RingCarryList, PlayerStatBlock.RingSlotCount);
        }
    }
    std::fill(std::begin(DiveGearSlots), std::end(DiveGearSlots), -1);
    RecalcPlayerStats(PlayerStatBlock, nullptr, false);
    // The save comes after all transfers and the new stats, so it holds the finished state even if
    // the game ends while the results are on show. A failed save only puts up a message.
    if (AutoSaveOff == 0) {
        if (const int code = WriteSaveSlot(); code != 0) {
            char text[128];
            FormatMessageCode(code, text, sizeof text);
            MessageWindow.SetMessage(text, "", -1, -1, false);
        }
    }
}

void WMap::StepResults() {
    const int code = GameFloor;
    const int outcome = ResultOutcome(code);
    const bool keys = !EventRunning();
    if (code == kResultCleared || code == kResultFell || code == kResultReturned) {
        // A negative PlayFrame marks a screen not yet begun. Setting it to 0 first makes the
        // transfers and the save happen once per dive; a second run would count the dive again.
        if (PlayFrame < 0) {
            PlayFrame = 0;
            FirstResultFrame(outcome);
        } else if (PlayFrame >= kFirstScreenFrames) {
            // A trial ends after the first screen and skips the lists.
            if (CurrentDungeon.difficulty == -1) {
                GameFloor = 0;
                PlayFrame = -100;
            } else {
                GameFloor -= 1;
                PlayFrame = 0;
            }
        }
        return;
    }
    if (code == kResultCleared - 1 || code == kResultFell - 1 || code == kResultReturned - 1) {
        if (!keys) return;
        // After a fall both lists are empty, so tab and cursor stay put.
        if (outcome != 1) {
            MoveMenuCursorHorizontal(&resultTab, 0, 1, -1, 1, true, false);  // "sys_select" with it
            int& cursor = resultCursors[resultTab];
            if (resultCounts[resultTab] > 0) {
                MoveMenuCursorVertical(&cursor, 0, resultCounts[resultTab] - 1, false);
                if (cursor < resultTops[resultTab]) resultTops[resultTab] = cursor;
                // Keeps the cursor within the seven visible rows: with top 0 and cursor 9 the top
                // becomes 9 - 7 + 1 = 3, showing rows 3 … 9.
                if (cursor >= resultTops[resultTab] + kResultRows) resultTops[resultTab] = cursor - kResultRows + 1;
            }
        }
        if (!AnyKey()) return;
        // The first key only completes the animation: 9999 lies past every step DrawBlock times.
        // Another press is needed to leave.
        if (PlayFrame < kListsShown) {
            PlayFrame = 9999;
            return;
        }
        if (outcome != 1) {
            // BringHome can lose an item when home is full, so handles that home does not hold
            // must leave both selections. After a fall they are already empty.
            DropUnheldFromList(RingCarryList, kRingCarryCount, HomeInventory);
            DropUnheldFromList(GearSlots, kGearSlotCount, HomeInventory);
        }
        // With the 1 subtracted on leaving the first screen this makes 200, the distance the last
        // branch tests for.
        GameFloor -= 199;
        DungeonMoney = 0;
        PlayFrame = 0;
        panelCursor = -1;
        return;
    }
    if (code == kResultCleared - 200 || code == kResultFell - 200 || code == kResultReturned - 200) {
        if (!keys || !AnyKey()) return;
        RequestSoundEffect(&SoundEffectPool[kSeSysEnter], true, kNoSoundPosition);
        GameFloor = 0;
        // The negative frame lets whatever screen comes next start anew.
        PlayFrame = -100;
        return;
    }
    // A code of the range that names no screen.
    GameFloor = 0;
    PlayFrame = -100;
}
