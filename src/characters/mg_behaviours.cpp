// The map from type numbers to behaviours.
#include "characters/mg_behaviours.h"

#include <algorithm>
#include <iterator>

namespace {
// Turns a type number into the function that runs it. FindMgBehaviour looks at the test overrides
// first, then at the fixed lists and inclusive ranges, and gives null when nothing matches. The
// lists and ranges do not overlap, so the order of those tests does not affect the result; a
// number added to two of them would go to the earlier test. The override table is shared state
// that lasts until it is changed or cleared.
template <size_t N>
bool In(int type, const int (&list)[N]) {
    return std::find(std::begin(list), std::end(list), type) != std::end(list);
}
bool Between(int type, int low, int high) { return type >= low && type <= high; }

constexpr int kScrolls[] = {2000, 2010, 2020, 2030, 2040, 2050, 2100, 2110, 2120, 2130, 2140, 2150,
                            2200, 2210, 2230, 2250, 2300, 2310, 2320, 2328, 2330, 2340, 2350, 2400,
                            2410, 2420, 2430, 2440, 2450, 2500, 2501, 2510, 2520, 2530, 2550, 18000};
// Families are not plain number ranges: 2220 and 2240 belong here, while 2210, 2230 and 2250 are
// in kScrolls.
constexpr int kThunder[] = {2220, 2240, 4200, 4210, 4220, 4240, 4241, 4242, 4249, 4269};
constexpr int kDark[] = {2540, 4500, 4510, 4520, 4530, 4550};
constexpr int kSpells[] = {4000, 4010, 4020, 4030, 4040, 4050, 4120, 4130};
constexpr int kSpells2[] = {4300, 4305, 4310, 4320, 4330, 4340, 18001};
constexpr int kItemEffects[] = {5004, 5016, 5017, 5070, 8000};
constexpr int kItemUses[] = {8002, 8004, 8006, 8008, 8010, 8012, 8014, 8016, 8018, 8070};
constexpr int kItemUses2[] = {9000, 9002, 9004};
constexpr int kPowerOrbs[] = {20000, 20001, 20010, 20011};
constexpr int kKeepers[] = {20070, 20071, 20100, 20101};
constexpr int kMines[] = {22000, 22001, 22020, 23999, 24900, 24902, 24903, 24910, 24911, 24920, 24925};
constexpr int kShots[] = {15001, 15002, 15003, 15004, 15005, 15006, 15020, 15021, 15022, 15030,
                          15060, 15061, 15080, 15081, 15090, 15100, 15110, 15120};
constexpr int kStrikes[] = {17000, 17001, 17900, 17901, 19000, 19400, 19401, 19450};

struct Override {
    int type = 0;
    MgBehaviour behaviour = nullptr;
};
// A slot is free when its behaviour is null; its type alone means nothing, so lookups must test
// both.
Override TestOverrides[8];
}  // namespace

MgBehaviour FindMgBehaviour(int type) {
    for (const Override& o : TestOverrides) {
        if (o.behaviour && o.type == type) return o.behaviour;
    }
    if (In(type, kScrolls)) return UpdateScrollCastMg;
    if (In(type, kThunder)) return UpdateThunderMg;
    if (In(type, kDark)) return UpdateDarkEffectMg;
    if (In(type, kSpells)) return UpdateSpellEffectMg;
    if (In(type, kSpells2) || Between(type, 4440, 4444) || Between(type, 4450, 4454)) return UpdateSpellEffect2Mg;
    if (In(type, kItemEffects)) return UpdateItemEffectMg;
    if (In(type, kItemUses)) return UpdateItemUseMg;
    if (In(type, kItemUses2)) return UpdateItemUse2Mg;
    if (In(type, kPowerOrbs) || Between(type, 20020, 20026)) return UpdatePowerOrbMg;
    if (In(type, kKeepers)) return UpdateFloorKeeperMg;
    if (Between(type, 25000, 29999) || Between(type, 2000000, 2999999)) return UpdateHeroineAttackMg;
    if (Between(type, 6000, 6999) || In(type, kMines)) return UpdateMineSpellMg;
    if (In(type, kShots)) return UpdateEnemyShotMg;
    if (Between(type, 10000, 10999) || In(type, kStrikes) || Between(type, 0x5000000, 0x5FFFFFF))
        return UpdateEnemyStrikeMg;
    return nullptr;
}

// The whole table is searched for the type before a free slot is used. If slot 0 was freed and the
// type sits in slot 1, a single pass would fill slot 0 and leave two entries for one type. A null
// behaviour frees the slot, and a ninth distinct type is dropped without notice.
void SetMgBehaviourForTest(int type, MgBehaviour behaviour) {
    for (Override& o : TestOverrides) {
        if (o.behaviour && o.type == type) {
            o.behaviour = behaviour;
            return;
        }
    }
    if (!behaviour) return;
    for (Override& o : TestOverrides) {
        if (!o.behaviour) {
            o = {type, behaviour};
            return;
        }
    }
}

void ClearMgBehavioursForTest() { std::fill(std::begin(TestOverrides), std::end(TestOverrides), Override{}); }
