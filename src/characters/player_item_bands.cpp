// What the heroine's items outside the scroll and weapon bands do: food and
// potions, body items, crystals, recorders, the power orb, maps, switches and
// the item objects of 8000 … 9999.
#include "characters/char_effects.h"
#include "characters/mg_table.h"
#include "characters/player.h"
#include "characters/player_item_use.h"
#include "characters/player_stats.h"
#include "characters/player_texts.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/sound_objects.h"
#include "core/random.h"
#include "core/rounding.h"
#include "dungeon/floor_cells.h"
#include "dungeon/floor_objects.h"
#include "dungeon/floor_search.h"
#include "dungeon/map_effects.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "event/message_window.h"
#include "items/equipment.h"
#include "items/item_handle.h"
#include "items/item_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
constexpr int kRecorderTurned = 3;  // UseItemBand: the recorder became a scroll
constexpr int kNoObject = -1;       // UseItemBand: no object could be made

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }
}  // namespace

int FirstSwitchSide(double bodyFacing) {
    return PositiveMod(static_cast<long long>((WrapTurn(bodyFacing) + 0.5625) * 4), 4);
}

namespace {

void Effect(DungeonSession* s, const Player& h, int group, int type, double height, int parameter, int delay) {
    PlaceMapEffect(s, group, type, h.x, h.y, height, parameter, delay, false);
}

void Message(const char* line1, const char* line2, int time) {
    if (!MsgCmdInGameDenied) MessageWindow.SetMessage(line1, line2, time, -1, false);
}

// Ends a running status as if its time were up.
void EndStatus(Player& h, int n, int length) {
    // Moves the start back by the full length. Without the StatusRuns test, a status that is off
    // would be given a timer value too.
    if (h.StatusRuns(n)) h.statusTimers[n] = PlayFrame + kStatusStartOffset - length;
}

// Starts `count` different statuses: shuffling and taking the front avoids picking one twice. The
// array holds 8, so the list may not be longer.
void StartShuffled(Player& h, std::initializer_list<int> list, int count) {
    int a[8] = {};
    int n = 0;
    for (const int v : list) a[n++] = v;
    ShuffleArray(a, n, sizeof a[0]);
    for (int i = 0; i < count && i < n; ++i) h.StartStatus(a[i]);
}

// Extra effects by item id, run by Heal as its last step, after HP and fullness have changed; ids
// not listed add nothing.
void HealingExtra(Player& h, DungeonSession* s, int id) {
    switch (id) {
    case 102: h.StartStatus(kStatusRegenerate); break;
    case 202: {
        const double a = kTwoPi * h.facing;
        SpawnMg(s, 20071, h.id, 1.0, h.x, h.y, h.z + PlayerStatBlock.radius, h.x + std::cos(a), h.y + std::sin(a), h.z);
        break;
    }
    case 219:
        if (NextRandom() % 100 < 50) h.StartStatus(static_cast<int>(NextRandom() % 7));
        break;
    case 230: h.StartStatus(kStatusAttackUp); break;
    case 250: h.StartStatus(kStatusPoison); break;
    case 252:
        h.StartStatus(static_cast<int>(NextRandom() % 7));
        StartShuffled(h, {11, 12, 13, 14}, 2);
        break;
    case 254:
        StartShuffled(h, {0, 1, 2, 3, 4, 5, 6}, 2);
        StartShuffled(h, {11, 12, 13, 14}, 3);
        break;
    case 301:
        for (const int n : {11, 12, 15}) h.StartStatus(n);
        break;
    case 503: h.StartStatus(11 + static_cast<int>(NextRandom() % 3)); break;
    case 505:
        EndStatus(h, 0, 2680);
        EndStatus(h, 1, 750);
        EndStatus(h, 3, 500);
        break;
    case 507: h.StartStatus(kStatusSecure); break;
    case 520:
        EndStatus(h, 0, 2680);
        EndStatus(h, 4, 440);
        EndStatus(h, 5, 700);
        break;
    case 540: {
        // Indexed by status number. Cases 505 and 520 repeat some of these lengths, so a changed
        // length has to be changed there as well.
        static constexpr int kLengths[7] = {2680, 750, 520, 500, 440, 700, 700};
        for (int n = 0; n < 7; ++n) EndStatus(h, n, kLengths[n]);
        break;
    }
    default: break;
    }
}

void Heal(Player& h, DungeonSession* s, int id, const ItemRecord& rec) {
    int amount = TruncToInt(rec.value1);
    // Random amounts replace the table's: 51 to 200 for item 105, 151 to 650 for item 106.
    if (id == 105) amount = static_cast<int>(NextRandom() % 150) + 51;
    if (id == 106) amount = static_cast<int>(NextRandom() % 500) + 151;
    if (amount > 0) {
        const int cap = TruncToInt(h.maxHp * PlayerStatBlock.HpFactor);
        if (h.hp >= cap) {
            h.hp = cap;
            const int d = rec.maxCharges > 0 ? 11 : 5;
            // Healing at full HP raises the maximum: an amount of 500 adds 100, or 45 for an item
            // with charges, and the gain stops at 200. ChangeHp runs afterwards and so meets the
            // new maximum.
            h.maxHp += std::min(amount / d, 200);
        }
        h.ChangeHp(amount, true, false);
    } else if (amount < 0) {
        h.ChangeHp(amount, true, false);
    }
    if (rec.value2 != 0.0) h.ChangeFullness(TruncToInt(rec.value2));
    static NamedSound itemUse("itemu00");
    itemUse.Request(kNoSoundPosition);
    int a = 0, b = 0;
    // The last branch serves 500 to 599, since UseItemBand sends the 400s to BodyItem.
    if (id < 200) a = 428, b = 464;
    else if (id < 300) a = 402, b = 462;
    else if (id < 400) a = 401, b = 446;
    else a = 222, b = 805;
    Effect(s, h, 2, a, 0.0, 12, 0);
    Effect(s, h, 2, b, 0.0, 12, 0);
    HealingExtra(h, s, id);
}

// The maxima change first, then HP and fullness, so the later calls meet the new limits. Values
// may be negative: a maximum HP of 300 with a value1 of -500 ends at 1.
void BodyItem(Player& h, DungeonSession* s, const ItemRecord& rec) {
    if (rec.value1 != 0.0) h.maxHp = TruncToInt(std::clamp(h.maxHp + rec.value1, 1.0, 9999.0));
    // A maximum fullness of 0 would leave her starving at once: at least 1.
    if (rec.value2 != 0.0) h.MaxFullness = TruncToInt(std::clamp(h.MaxFullness + rec.value2, 1.0, 9999.0));
    h.ChangeHp(0, true, true);
    h.ChangeFullness(TruncToInt(rec.value3));
    static NamedSound itemUse("itemu00");
    itemUse.Request(kNoSoundPosition);
    Effect(s, h, 2, 427, 0.0, 12, 0);
    Effect(s, h, 2, 465, 0.0, 12, 0);
}

// The item must still be in GearSlots[0] when this runs, since its charges and its cost per use
// are read from there.
void ScatterCrystals(Player& h, DungeonSession* s, int id, const ItemRecord& rec) {
    const int b = id == 900 ? 105 : 101;
    const int r = id == 900 ? 117 : 114;
    const int charges = HandleCharges(GearSlots[0]);
    const int divisor = rec.chargeDivisor > 0 ? rec.chargeDivisor : 1;
    const int perUse = std::max(GetChargesPerUse(GearSlots[0]), 1);
    // Whole groups of charges yield value1 pieces, the remainder one per use. With value1 5,
    // divisor 3, perUse 1 and 7 charges that is 5 * 2 + 1 = 11. Both divisors are held at 1 or
    // more above, so this cannot divide by 0.
    const long long n = static_cast<long long>(TruncToInt(rec.value1)) * (charges / divisor) + (charges % divisor) / perUse;
    int placed = 0, failed = 0;
    // Where room runs out, 200 failed tries end the loop with fewer than n pieces placed.
    while (placed < n && failed < 200) {
        int ox = 0, oy = 0;
        if (PlaceObjectNear(s, static_cast<int>(h.x), static_cast<int>(h.y), 120, -2, true, &ox, &oy)) {
            PlaceMapEffect(s, 0, 220 + b % 10, ox + 0.5, oy + 0.5, 0.0, 20, 0, true);
            ++placed;
        } else {
            ++failed;
        }
    }
    PlaceMapEffect(s, 3, b, h.x, h.y, h.z, 22, 0, false);
    PlaceMapEffect(s, 0, r, h.x, h.y, h.z, 26, 0, true);
    static NamedSound itemUse("itemu00");
    itemUse.Request(kNoSoundPosition);
}

// Turns the item in GearSlots[0] into the one matching the highest-indexed mg of types 6000 to
// 6999: type 6012 looks up item 2012. With no such mg or no such item it shows a hint, returns 0
// and leaves slot and mg as they were.
int RecordMineSpell(Player& h, DungeonSession* s) {
    int index = -1;
    for (int i = kMgCount - 1; i >= 0 && index < 0; --i) {
        if (InRange(s->mgs[i].type, 6000, 6999)) index = i;
    }
    const int handle = index >= 0 ? FindItemHandleById(ItemTable, 2000 + s->mgs[index].type % 1000) : -1;
    if (handle < 0) {
        Message(player_texts::kMineRecorderHintLine1, player_texts::kMineRecorderHintLine2, 60);
        return 0;
    }
    GearSlots[0] = handle + 20;
    char name[kItemNameTextSize];
    // The slot has to be written before this call, because the message names the new item, not the
    // recorder.
    FormatItemName(GearSlots[0], name, sizeof name);
    char line[128];
    std::snprintf(line, sizeof line, "%s%s", name, player_texts::kGotItemSuffix);
    Message(line, "", 100);
    Effect(s, h, 0, 410, 0.3, 10, 0);
    Effect(s, h, 0, 440, 0.3, 5, 5);
    Effect(s, h, 3, 600, 0.8, 37, 3);
    Effect(s, h, 3, 8, 0.8, 22, 0);
    PlaceMapEffect(s, 3, 3000, 80.0, 0.0, 0.0, 8, 0, false);
    static NamedSound record("recordwhitescroll");
    record.Request(kNoSoundPosition);
    RemoveMg(s, index);
    UpdateUsableItemFlag(h);
    return kRecorderTurned;
}

// The factors multiply: anger with attack-up gives 3.0, anger with sadness comes back to 1.0. If
// no object can be made, it returns before focusedMg is touched.
int PowerOrb(Player& h, DungeonSession* s) {
    double power = 1.0;
    if (h.StatusRuns(kStatusAnger)) power *= 2.0;
    if (h.StatusRuns(kStatusSad)) power *= 0.5;
    if (h.StatusRuns(kStatusAttackUp)) power *= 1.5;
    const int index = h.SpawnOwnedMg(s, 20001, h.id, true, power, h.x, h.y, h.z + PlayerStatBlock.radius,
                                     h.GetAimX(0.0), h.GetAimY(0.0), h.GetAimZ(0.0));
    if (index < 0) return kNoObject;
    s->focusedMg = static_cast<int16_t>(index);
    static NamedSound orb("powerorb");
    orb.Request(h.x);
    return 2;
}

void MapScroll(Player& h, DungeonSession* s) {
    const int cx = static_cast<int>(std::floor(h.x)), cy = static_cast<int>(std::floor(h.y));
    for (int x = 0; x < s->width; ++x) {
        for (int y = 0; y < s->height; ++y) {
            // Marks a diamond around her: 6 across and 7 down makes 13 and is marked, 7 and 7
            // makes 14 and is not.
            if (std::abs(x - cx) + std::abs(y - cy) < 14) MarkMiniMapCell(s, 0, x, y);
        }
    }
    SpawnMg(s, 20070, 0, 1.0, 0, 0, 0, 0, 0, 0);
    PlaceMapEffect(s, 3, 100, h.x, h.y, h.z, 22, 0, false);
    PlaceMapEffect(s, 3, 103, h.x, h.y, h.z, 22, 2, false);
    for (int i = 0; i < 12; ++i) {
        // Two circles of effects run round her in steps of 30 degrees, half a turn apart, their
        // delays growing by 4 up to 48 and 50.
        const double a = kTwoPi * (i / 12.0 - 0.25), b = kTwoPi * (i / 12.0 + 0.25);
        PlaceMapEffect(s, 1, 100, h.x + 5 * std::cos(a), h.y + 5 * std::sin(a), h.z, 22, 4 + 4 * i, false);
        PlaceMapEffect(s, 1, 103, h.x + 3.2 * std::cos(b), h.y + 3.2 * std::sin(b), h.z, 22, 6 + 4 * i, false);
    }
    static NamedSound itemUse("itemu01");
    itemUse.Request(kNoSoundPosition);
}

int PressFarthestSwitch(Player& h, DungeonSession* s, int code) {
    int ox = 0, oy = 0;
    if (!FindFarthestCellWithCode(s, &ox, &oy, static_cast<int>(std::floor(h.x)), static_cast<int>(std::floor(h.y)), code))
        return 0;
    PressFloorSwitch(s, &h, ox, oy, false);
    return 2;
}

// The switch code of the first barrier door beside her, from the side she
// faces on.
int SwitchCodeByDoors(Player& h, DungeonSession* s) {
    const int first = FirstSwitchSide(h.BodyFacing);
    static constexpr int kDx[4] = {-1, 0, 1, 0};
    static constexpr int kDy[4] = {0, -1, 0, 1};
    const int cx = static_cast<int>(std::floor(h.x)), cy = static_cast<int>(std::floor(h.y));
    for (int i = 0; i < 4; ++i) {
        // Goes round from the faced side, so with two doors beside her the first one met decides.
        // From side 2 the order is 2, 3, 0, 1.
        const int side = (first + i) % 4;
        const int code = GetFloorCell(s, cx + kDx[side], cy + kDy[side]);
        if (code == 90) return 52;
        if (code == 99) return 50;
    }
    return 50;
}

int ItemObject(Player& h, DungeonSession* s, int id) {
    const int index = SpawnMg(s, id, h.id, 1.0, h.x, h.y, h.z + 0.4, h.GetAimX(0.0), h.GetAimY(0.0),
                              h.GetAimZ(0.0) + 0.4);
    if (index < 0) return kNoObject;
    return id == 8018 ? 2 : 1;
}
}  // namespace

// Picks the effect by id and tells the caller how it went: 0 when at most a hint was shown, 2 for
// a finished use, 1 for item objects other than 8018, or one of the two constants at the top. An
// id that matches no case does nothing and still returns 2.
int UseItemBand(Player& h, DungeonSession* s, int id, const ItemRecord& rec) {
    if (InRange(id, 100, 399) || InRange(id, 500, 599)) {
        Heal(h, s, id, rec);
        return 2;
    }
    if (InRange(id, 400, 499)) {
        BodyItem(h, s, rec);
        return 2;
    }
    switch (id) {
    case 900:
    case 901: ScatterCrystals(h, s, id, rec); return 2;
    case 4000: return RecordMineSpell(h, s);
    case 4001: Message(player_texts::kRecorderHintLine1, player_texts::kRecorderHintLine2, 60); return 0;
    case 5510: h.StartStatus(kStatusSpeedUp); return 2;
    case 5550: return PowerOrb(h, s);
    case 6100: MapScroll(h, s); return 2;
    case 6200:
        // One use reveals one kind, trying 1, then 0, then 2; with all three flags already set the
        // result is 0.
        for (const int k : {1, 0, 2}) {
            if (!s->revealFlags[k]) {
                RevealFloorByKind(s, k, h.x, h.y);
                return 2;
            }
        }
        return 0;
    case 6500:
    case 6501: return PressFarthestSwitch(h, s, 50);
    case 6502: return PressFarthestSwitch(h, s, SwitchCodeByDoors(h, s));
    default: break;
    }
    if (InRange(id, 8000, 9999)) return ItemObject(h, s, id);
    return 2;
}
