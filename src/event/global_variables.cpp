/*
 * Answers a script's read of a named value by walking one table of names and reader functions and
 * running the reader of the first name that matches. The readers take their values at the moment
 * of the call, from globals, the dungeon session or the event system, so no result is kept between
 * lookups. A reader whose session or event system is absent reports false and leaves the output
 * untouched. The random names draw a new number at each read, so two reads in one expression can
 * differ.
 */
#include "event/global_variables.h"

#include "characters/char_state.h"
#include "core/game_state.h"
#include "core/random.h"
#include "core/system_state.h"
#include "dungeon/session.h"
#include "event/event_globals.h"
#include "event/event_system.h"
#include "event/message_window.h"
#include "items/equipment.h"
#include "items/item_lists.h"
#include "items/item_table.h"
#include "script/text_tests.h"

#include <algorithm>

namespace {
using Reader = bool (*)(EvalValue& out, int index);

// Returns true so that a table entry can chain it after a null test: in "Heroine() && Int(...)" a
// missing heroine gives false and the value is not evaluated.
bool Int(EvalValue& out, int value) {
    out.Whole = value;
    return true;
}

// Keeps the fraction that Int would lose: for "random", a draw of 51234 leaves 1234 after the
// modulo and answers 0.1234.
bool Real(EvalValue& out, double value) {
    out.SetDouble(value);
    return true;
}

// The heroine while a dungeon is played, else null.
const CharState* Heroine() { return CurrentSession ? CurrentSession->characters[0] : nullptr; }
// Null outside a dungeon, which makes the room names that depend on it answer false.
const Player* Player_() { return CurrentSession ? CurrentSession->player : nullptr; }

// Clamps a script's index into a table of Size entries instead of failing: with Size 200, index
// 250 reads entry 199 and -5 reads entry 0. A bad index therefore still gives a value, that of the
// nearest end.
template <int Size>
int Held(int index) {
    return std::clamp(index, 0, Size - 1);
}

// Event picture `index` (held to the twelve) while the event system exists.
const EvPicture* Picture(int index) {
    if (!CurrentEventSystem) return nullptr;
    // Index 20 reads picture 11 and -3 reads picture 0, so only a missing event system makes the
    // "evpic" names fail.
    return &CurrentEventSystem->pictures[std::clamp(index, 0, kEvPictureCount - 1)];
}

// The flip flags count only for the states that show an image or an effect.
int FlipX(const EvPicture& p) {
    // In other states, such as 3, the answer is 0 even if flipH is set in the content.
    const int s = p.state;
    return s == 1 || s == 2 || s == 6 || s == 7 || s >= 128 ? p.content.flipH : 0;
}
int FlipY(const EvPicture& p) {
    const int s = p.state;
    return s == 1 || s == 2 || s == 6 || s == 7 ? p.content.flipV : 0;
}

// In a dungeon the count covers the bag and the worn gear: two in the bag and one worn give 3.
// Elsewhere it covers the home inventory alone. An id that the item table does not know counts as
// 0, so the script still gets a number.
int ItemsHeld(int id) {
    const ItemHandle h = FindItemHandleById(ItemTable, id);
    if (h == -1) return 0;
    if (CurrentSession) return CountItemInSlots(DungeonBag, kBagSize, h) + CountItemInGear(h);
    return CountItemInSlots(HomeInventory, kBagSize, h);
}

// One table row. The readers are lambdas without captures, which convert to plain function
// pointers and let the whole table be constexpr. A reader gets the index even when its name takes
// none, and then ignores it.
struct Variable {
    const char* name;
    Reader read;
};

// Asked in this order: the first name that matches answers.
constexpr Variable kVariables[] = {
    {"GameArea", [](EvalValue& v, int) { return Int(v, GameArea); }},
    {"GameFloor", [](EvalValue& v, int) { return Int(v, GameFloor); }},
    {"preField", [](EvalValue& v, int) { return Int(v, preField); }},
    {"Msg.time", [](EvalValue& v, int) { return Int(v, MessageWindow.messageTimer); }},
    {"pr.ex", [](EvalValue& v, int) { return Heroine() && Int(v, Heroine()->state); }},
    {"pr.x", [](EvalValue& v, int) { return Heroine() && Real(v, Heroine()->x); }},
    {"pr.y", [](EvalValue& v, int) { return Heroine() && Real(v, Heroine()->y); }},
    {"pr.z", [](EvalValue& v, int) { return Heroine() && Real(v, Heroine()->z); }},
    {"NowSRoomX", [](EvalValue& v, int) { return Player_() && Int(v, Player_()->useCellX); }},
    {"NowSRoomY", [](EvalValue& v, int) { return Player_() && Int(v, Player_()->useCellY); }},
    {"SRoomFlag", [](EvalValue& v, int) { return Player_() && Int(v, Player_()->useCode); }},
    {"GFB", [](EvalValue& v, int i) { return Int(v, GFB[Held<kStoryFlagCount>(i)] ? 1 : 0); }},
    {"GFC", [](EvalValue& v, int i) { return Int(v, GFC[Held<kStoryCounterCount>(i)]); }},
    {"NOWCHARACTER", [](EvalValue& v, int) { return Int(v, NOWCHARACTER); }},
    {"KEIRA", [](EvalValue& v, int) { return Int(v, KEIRA); }},
    {"MORINE", [](EvalValue& v, int) { return Int(v, MORINE); }},
    {"KEIRA:", [](EvalValue& v, int) { return Int(v, NOWCHARACTER == KEIRA ? 1 : 0); }},
    {"MORINE:", [](EvalValue& v, int) { return Int(v, NOWCHARACTER == MORINE ? 1 : 0); }},
    {"PHASE", [](EvalValue& v, int) { return Int(v, PHASE); }},
    {"PHASEV", [](EvalValue& v, int) { return Int(v, PHASEV); }},
    {"TRUE", [](EvalValue& v, int) { return Int(v, 1); }},
    {"FALSE", [](EvalValue& v, int) { return Int(v, 0); }},
    {"eventframe", [](EvalValue& v, int) { return Int(v, eventframe); }},
    {"debug.log1", [](EvalValue& v, int) { return Int(v, SysState.DebugLog1); }},
    {"debug.log2", [](EvalValue& v, int) { return Int(v, SysState.DebugLog2); }},
    {"debug.log3", [](EvalValue& v, int) { return Real(v, SysState.DebugLog3); }},
    {"random", [](EvalValue& v, int) { return Real(v, (NextRandom() % 10000u) / 10000.0); }},
    {"rand",
     [](EvalValue& v, int i) {
         // Zero is answered before the modulo, which would otherwise divide by zero. "rand[6]"
         // gives 0 to 5.
         const auto n = static_cast<unsigned>(i);
         return Int(v, n == 0 ? 0 : static_cast<int>(NextRandom() % n));
     }},
    {"itemid", [](EvalValue& v, int i) { return Int(v, FindItemHandleById(ItemTable, i)); }},
    {"itemhave", [](EvalValue& v, int i) { return Int(v, ItemsHeld(i)); }},
    {"money", [](EvalValue& v, int) { return Int(v, CurrentSession ? DungeonMoney : HomeMoney); }},
    {"evpic.ex", [](EvalValue& v, int i) { return Picture(i) && Int(v, Picture(i)->state); }},
    {"evpic.x", [](EvalValue& v, int i) { return Picture(i) && Int(v, Picture(i)->x); }},
    {"evpic.y", [](EvalValue& v, int i) { return Picture(i) && Int(v, Picture(i)->y); }},
    {"evpic.flipx", [](EvalValue& v, int i) { return Picture(i) && Int(v, FlipX(*Picture(i))); }},
    {"evpic.flipy", [](EvalValue& v, int i) { return Picture(i) && Int(v, FlipY(*Picture(i))); }},
    {"Timer1", [](EvalValue& v, int) { return Int(v, Timer1); }},
};
}  // namespace

bool GlobalVariableProvider::Lookup(EvalValue& out, const char* name, int index) {
    if (!name) return false;
    for (const Variable& variable : kVariables) {
        // The search ends at the first match even when its reader answers false, so a later row
        // with an equal name would never be asked. "KEIRA" and "KEIRA:" are separate rows: the
        // first gives the stored value, the second 1 or 0 for whether NOWCHARACTER equals it.
        if (KeywordEquals(name, variable.name)) return variable.read(out, index);
    }
    return false;
}
