// The heroine's use of her front gear item: scrolls, weapons and heroine 0's
// attacks; the other bands are in player_item_bands.cpp.
#include "characters/player_item_use.h"

#include "characters/player.h"
#include "characters/player_stats.h"
#include "characters/player_texts.h"
#include "core/game_state.h"
#include "core/input_state.h"
#include "core/random.h"
#include "core/rounding.h"
#include "core/sound_objects.h"
#include "core/voices.h"
#include "characters/mg_table.h"
#include "characters/char_effects.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "event/message_window.h"
#include "items/equipment.h"
#include "items/item_handle.h"
#include "items/item_table.h"
#include "town/options.h"

#include <algorithm>
#include <cstdio>

namespace {
// Carries out a use of the item in gear slot 0. UseItem checks the curse and whether the item can
// be used, then sends it by id range to UseScroll, the branch for the 3000s or UseItemBand; when
// nothing came of that, heroine 0 goes on to EndAttack. Both kinds of attack end in MakeAttack,
// which fires through FireMg and files the new object in her list. Scrolls and the 3000s branch
// take no charge on the spot, while the other uses pay in UseItem. RecordEnemyMagic stands apart
// and swaps the item in slot 0 for a scroll.
bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// One attack of hers: the magic type, its two parameters and power, and the
// pending uses of the front item it leaves (k).
struct Attack {
    int type = 0;
    double p = 1.0, q = 1.0, power = 1.0;
    int cost = 0;
    int k = 0;
};

// The newest listed object moves to the front of her list, and its log
// entry with it.
void MoveLastToFront(Player& h, bool withLog) {
    // Rotating around the last element puts it at index 0 and shifts the rest up by one: objects
    // 5, 7, 9 become 9, 5, 7. The log is turned with the same n, so each entry stays with its
    // object.
    const int n = h.ListedMgCount();
    if (n < 2) return;
    std::rotate(h.ownMgs, h.ownMgs + n - 1, h.ownMgs + n);
    if (withLog) std::rotate(QuickUseLog, QuickUseLog + n - 1, QuickUseLog + n);
}

// Step 6 of a use: fires the attack. -1 refused while an attack pose runs,
// 0 when no object could be made, 3 made.
int MakeAttack(Player& h, DungeonSession* s, const Attack& a) {
    if (h.state >= 150 && h.state < 200 && h.PoseTimer > 0) return -1;
    // Earlier deployed attacks are let go before firing, because the new object's type lies in the
    // same range of 25000 to 29999 and would be released too. The release has already happened
    // when FireMg then fails.
    h.ReleaseDeployedMgs(s);
    const double boost = h.hyper && NOWCHARACTER == MORINE ? 1.5 : 1.0;
    const int index = h.FireMg(s, a.type, -1, 0, a.power * boost, a.p, a.q, 0.0);
    if (index < 0) return 0;
    h.Fullness -= a.cost;
    const int n = h.ListedMgCount();
    // The log index fits only if the new object is the last one listed; otherwise list and log
    // stay as they are.
    if (n > 0 && h.ownMgs[n - 1] == index) {
        // One pending use is stored as 0 and two as 8; hyper mode stores -1 instead. The entry is
        // written before the rotation, while the object is still at n - 1.
        if (a.k != 0) QuickUseLog[n - 1] = static_cast<int8_t>(h.hyper ? -1 : a.k * 8 - 8);
        MoveLastToFront(h, a.k != 0);
    }
    h.PoseTimer = 0;
    return 3;
}

// Heroine 0's attack when no use took place; -2 refused by her pose.
int EndAttack(Player& h, DungeonSession* s, int& id, bool& refused) {
    const bool moving = h.AnyCounterPositive();
    Attack a;
    const ItemRecord* front = ItemRecordOf(GearSlots[0]);
    refused = false;
    if (!moving) {
        if (h.state == 181 || h.state == 182) return refused = true, -2;
        if (front && InRange(front->id, 3001, 3099)) {
            // Weapon 3005 gives type 25005. The id stays as UseItem set it, so a short press with
            // a usable weapon goes on to pay a charge there.
            a.type = front->id + 22000;
            a.p = front->value1;
            a.q = front->value3;
            a.power = GetChargeScaledPower(GearSlots[0]);
            a.k = 1;
        } else {
            a.type = 25000;
            // With id -1 UseItem returns right after the attack, with no charge taken and no icon
            // shown.
            id = -1;
        }
    } else {
        if (h.state >= 170 && h.state <= 179) return refused = true, -2;
        a.type = 27000;
        id = -1;
    }
    return MakeAttack(h, s, a);
}

// The scrolls: 0 nothing, 1 fired, -3 the table was full (the use ends).
int UseScroll(Player& h, DungeonSession* s, int id, bool canMove) {
    if (!canMove) return 0;
    // With ExtraDeployCount 0 a scroll needs an empty sky; with 1 it may be fired while one object
    // still flies.
    if (h.CountFlyingMgs(s) > PlayerStatBlock.ExtraDeployCount) return 0;
    // A seventeenth object could not be listed against its use.
    if (h.ListedMgCount() >= kOwnMgCapacity) return 0;
    const double g = GameRank == 0 ? 0.6 : GameRank == 1 ? 0.8 : 1.0;
    // A level spans 20 ids: 2645 gives 45 / 20 = 2 and t = 40, which at rank 1 and a
    // MagicFullnessCost of 1 costs 0.8 * 40 = 32.
    const int level = (id % 100) / 20;
    const double t = level == 0 ? 10 : level == 1 ? 20 : level == 2 ? 40 : 0;
    const int cost = TruncToInt(g * PlayerStatBlock.MagicFullnessCost * t);
    // Missing Fullness must be backed by 5 hp a point. With cost 32 and Fullness 12 she lacks 20
    // and needs more than 100 hp. No hp is taken here.
    if (h.hp <= static_cast<long long>(cost - h.Fullness) * 5) return 0;
    // Hyper mode lifts 2605 to 2615, and the type then drops the last digit to give 2610.
    const int id2 = id % 20 < 10 && h.hyper ? id + 10 : id;
    int type = id2 - id2 % 10;
    double power = 1.0;
    // These ids turn into a random type: 2640 with k = 3 gives 2000 + 300 + 40 = 2340, or 2350 in
    // the one case of five where up is set. In hyper mode 2640 has already become 2650, so up is 1
    // without that draw.
    if (InRange(id2, 2600, 2659) && id2 % 10 == 0) {
        const int k = static_cast<int>(NextRandom() % 6);
        const int level2 = (id2 % 100) / 20;
        int up = id2 % 20 >= 10 ? 1 : 0;
        if (!up) up = (NextRandom() % 10000) / 10000.0 < 0.2 ? 1 : 0;
        type = 2000 + 100 * k + 20 * level2 + 10 * up;
        power = 1.33333;
    }
    const int index = h.FireMg(s, type, 0, 0, power, 0.0, 0.0, 0.0);
    // Nothing has been paid yet, and -3 makes UseItem return 0 without trying heroine 0's own
    // attack.
    if (index < 0) return -3;
    h.ChangeFullness(-cost);
    const int n = h.ListedMgCount();
    if (!h.hyper && n > 0 && h.ownMgs[n - 1] == index) QuickUseLog[n - 1] = 0;
    PlayItemVoiceClip(type);
    return 1;
}
}  // namespace

// Has to run after slot 0 changes, as in RecordEnemyMagic. Heroine 0 passes even with an empty
// slot, since EndAttack needs no item.
void UpdateUsableItemFlag(Player& h) {
    if (h.hp <= 0) {
        h.ItemUsable = 0;
    } else if (NOWCHARACTER == MORINE) {
        h.ItemUsable = 1;
    } else {
        const uint8_t old = h.ItemUsable;
        const int id = ItemIdOf(GearSlots[0]);
        h.ItemUsable = GearSlots[0] >= 0 && (InRange(id, 2000, 3999) || InRange(id, 8000, 9999)) &&
                       CanUseItem(GearSlots[0]);
        if (h.ItemUsable && old) return;
    }
    if ((h.ItemUsable == 0 && h.ownMgCount == 0) || h.hp <= 0) {
        h.ClearTarget();
        ButtonHoldCounters.LShift = 0;
    }
}

int Player::UseItem(DungeonSession* s, bool canMove) {
    int result = 0;
    bool chargeNow = true;
    int id = 0;
    const ItemRecord* rec = ItemRecordOf(GearSlots[0]);
    if (!StatusRuns(kStatusCurse) && CanUseItem(GearSlots[0]) && rec) {
        id = rec->id;
        const int u = -UseHoldCount;
        // A value3 of 0.75 gives 6; 0.25 would give 4 and is raised to 5, and 2 would give 11 and
        // is cut to 8.
        const int T = std::clamp(TruncToInt(rec->value3 * 4 + 3), 5, 8);
        const bool shortPress = u >= 1 && u < T;
        if (shortPress) {
            // the end decides
        } else if (InRange(id, 2000, 2999)) {
            chargeNow = false;
            result = UseScroll(*this, s, id, canMove);
            if (result == -3) return 0;
        } else if (InRange(id, 3000, 3999)) {
            chargeNow = false;
            if (!canMove) {
                result = -2;
            } else {
                Attack a;
                if (!AnyCounterPositive()) {
                    if (state == 164 || state == 165 || state == 188 || state == 189) return -2;
                    // A follow-up from states 160 to 169 costs no Fullness and writes no log
                    // entry.
                    const bool free = state < 160 || state > 169;
                    a.cost = free ? TruncToInt(PlayerStatBlock.UseItemBonus) : 0;
                    a.k = free ? 1 : 0;
                    // Weapon 3005 fires type 26005 here; the moving branch below fires 28005 for
                    // twice the Fullness.
                    a.type = id + 23000;
                } else {
                    if (state == 181 || state == 182) return -2;
                    a.cost = TruncToInt(2 * PlayerStatBlock.UseItemBonus);
                    a.k = 2;
                    a.type = id + 25000;
                }
                a.p = rec->value1;
                a.q = rec->value3;
                a.power = GetChargeScaledPower(GearSlots[0]);
                result = MakeAttack(*this, s, a);
                // Returning here keeps a failed attack from being tried again through EndAttack.
                if (result <= 0) return result;
            }
        } else {
            result = UseItemBand(*this, s, id, *rec);
            if (result == 3) return 2;  // a recorder turned into a scroll
            if (result < 0) return 0;   // no object could be made
        }
    }
    if ((result == 0 || result == -2) && NOWCHARACTER == MORINE && canMove) {
        bool refused = false;
        result = EndAttack(*this, s, id, refused);
        if (refused || result <= 0) return result;
    }
    if (result > 0) {
        if (id <= 0) return result;
        if (chargeNow && ConsumeItemCharges(&GearSlots[0], 1)) GearSlots[0] = -1;
    }
    if (id > 0 && rec) PlaceMapEffect(s, 3, 20000 + rec->icon, x, y, 0.0, 60, 0, false);
    return result;
}

bool Player::RecordEnemyMagic(DungeonSession* s, int mgIndex) {
    const MgRecord* mg = mgIndex >= 0 ? MgAt(s, mgIndex) : nullptr;
    if (!mg || !(InRange(mg->type, 2000, 2999) || InRange(mg->type, 4000, 4999))) return false;
    if (GearSlots[0] < 0 || ItemIdOf(GearSlots[0]) != 4001) return false;
    // Types 2345 and 4345 both leave 345, which is rounded down to a step of 20, so either one
    // gives scroll 2340.
    const int newId = 2000 + 20 * ((mg->type % 2000) / 20);
    const int handle = FindItemHandleById(ItemTable, newId);
    // Nothing has changed up to here, so without a matching scroll the recorder and the magic
    // object stay.
    if (handle < 0) return false;
    GearSlots[0] = handle + 20;
    if (!MsgCmdInGameDenied) {
        char name[kItemNameTextSize];
        FormatItemName(handle, name, sizeof name);
        char line[128];
        std::snprintf(line, sizeof line, player_texts::kGotItemFormat, name);
        MessageWindow.SetMessage(line, "", 100, -1, false);
    }
    PlaceMapEffect(s, 0, 417, x, y, 0.3, 10, 0, false);
    PlaceMapEffect(s, 0, 444, x, y, 0.3, 5, 5, false);
    PlaceMapEffect(s, 2, 605, x, y, 0.8, 37, 3, false);
    PlaceMapEffect(s, 2, 14, x, y, 0.8, 22, 0, false);
    PlaceMapEffect(s, 3, 3000, 80.0, 0.0, 0.0, 8, 0, false);
    static NamedSound record("recordwhitescroll");
    record.Request(kNoSoundPosition);
    UpdateUsableItemFlag(*this);
    RemoveMg(s, mgIndex);
    return true;
}
