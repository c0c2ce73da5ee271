// The workshop's state: its voices, lists and messages, and the rules of
// starting a synthesis and working out what it gives.
#include "town/processing.h"

#include "core/game_state.h"
#include "core/sound_objects.h"
#include "dungeon/session.h"
#include "event/message_window.h"
#include "items/equipment.h"
#include "items/item_handle.h"
#include "kit/sound.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <vector>

namespace {
// One message: its two lines and its voice (-1 none).
struct WorkshopLine {
    // Codes 0 to 4 are not in the table, because Say handles them itself.
    int code;
    const char* line1;
    // Say passes this through snprintf with FlatFee as the only argument, so it may hold one %d at
    // most and a literal percent sign must be doubled.
    const char* line2;
    // Index into Processing::voices. For codes 10 and 11 it is the first of two variants and for
    // code 13 the first of three, so 13 plays voice 9, 10 or 11.
    int voice;
};

constexpr WorkshopLine kLines[] = {
    {5, "合成できるアイテムを持っていません", "", -1},
    {6, "個数のわからないレシピは", "一律 %dGです。", 6},
    {7, "この素材から合成するには", "材料が足りないみたいだ…", -1},
    {8, "この素材から合成するには", "お金が足りないみたいだ…", 7},
    {10, "既知のレシピです。", "個数を決定して下さい。", 3},
    {11, "個数を決定して下さい。", "", 3},
    {12, "合成中です…", "", 8},
    {13, "合成成功！", "", 9},
    {14, "合成成功！", "新しいレシピを手に入れた！", 12},
    {15, "合成に失敗しました。", "", -1},
    {16, "この組み合わせからは", "何か生まれる気がまるでしない。", 15},
    {17, "手応えがあったが失敗しました", "不完全なレシピを手に入れた！", 14},
    {18, "何か作れそうな気がする…", "もっと量を多くしてみよう", 13},
    {20, "アイテムの数が多過ぎます。", "アイテムを減らして下さい。", -1},
};

// Decides which bag entries BuildLists offers as materials. An ID below kGearIdEnd passes only
// when the item's maximum charges are 0. 29999 is FailureLump, so the lumps of a failed synthesis
// can be put in again.
bool IsMaterialId(int id, ItemHandle h) {
    if (id >= 20000 && id <= 29499) return true;
    if (id == 29998 || id == 29999) return true;
    return id >= 0 && id < kGearIdEnd && GetMaxCharges(h) == 0;
}

// Compares item records, not handles, so copies with different charges count as the same item.
// Negative handles match nothing, not even each other.
bool SameItem(ItemHandle a, ItemHandle b) { return a >= 0 && b >= 0 && HandleRecordIndex(a) == HandleRecordIndex(b); }
}  // namespace

// Counts first, then takes entry by entry: with entries of 3 and 4 and a count of 5 it takes 3,
// then 2.
bool TakeMaterial(ItemSlot* bag, ItemHandle h, int count) {
    // Comes before the handle test, so taking none of an absent material succeeds.
    if (count <= 0) return true;
    if (h < 0 || CountItemInSlots(bag, kBagSize, h) < count) return false;
    while (count > 0) {
        const ItemSlot* entry = std::find_if(bag, bag + kBagSize, [h](const ItemSlot& s) { return SameItem(s.handle, h); });
        if (entry == bag + kBagSize) return false;
        // RemoveItemFromBag takes from the first entry with exactly this
        // handle, which is this one: the same item's earlier entries are gone.
        const int taken = RemoveItemFromBag(entry->handle, std::min<int>(count, entry->count), bag, kBagSize);
        // Keeps a removal that takes nothing from looping forever. What earlier rounds took stays
        // taken, which is why StartSynthesis puts its saved bag back on false.
        if (taken <= 0) return false;
        count -= taken;
    }
    return true;
}

// Looks for the exact handle, so it has to be given the handle as already rolled. With 95 held, 4
// more fit but 5 do not, even if another entry is free.
bool ResultFits(const ItemSlot* bag, ItemHandle h, int count) {
    if (h < 0) return true;
    if (count > kMaxStackCount) return false;
    const int index = FindPairByKey(bag, kBagSize, h);
    if (index >= 0) return bag[index].count + count <= kMaxStackCount;
    return FindPairByKey(bag, kBagSize, -1) >= 0;
}

Processing::Processing() {
    for (ItemSlot& s : materialList) s = ItemSlot{};
    workingRecipe = RecipeRecord{};
    // In a dungeon the voice pointers stay null, and voicesOn = 0 is what keeps Say from using
    // them.
    if (CurrentSession) {
        speaker = 1;
        voicesOn = 0;
        return;
    }
    speaker = 0;
    voicesOn = 1;
    for (int i = 0; i < kWorkshopVoiceCount; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "14m%d", i);
        voices[i] = new StActiveSound("sound\\vo\\", name, &VoiceVolume);
        // A single voice with handle -1 turns all of them off; the objects still live until the
        // destructor.
        if (voices[i]->handle == -1) voicesOn = 0;
    }
}

Processing::~Processing() {
    for (StActiveSound*& voice : voices) {
        delete voice;
        voice = nullptr;
    }
}

void Processing::Reset() {
    modeCursor = field = recipeCursor = materialCursor = 0;
    quantityA = quantityB = 0;
    recipeScroll = materialScroll = 0;
    recipeLast = materialLast = 0;
    maxRepeats = 0;
    pickTimer[0] = pickTimer[1] = 0;
    heldA = heldB = heldResult = 0;
    firstPick = secondPick = 0;
    pickStep = 0;
    matchedKnown = 0;
    workingKnown = KnownRecipe{};
    workingRecipe = RecipeRecord{};
    // Replaces the zeros set above in recipeLast and materialLast with the real last indexes, -1
    // for an empty list.
    BuildLists();
    completelyKnown = unmatchedPair = lacksMaterials = lacksMoney = 0;
}

void Processing::BuildLists() {
    std::fill(std::begin(canMake), std::end(canMake), 0);
    std::fill(std::begin(materialList), std::end(materialList), ItemSlot{});
    // Has to come before the loop: canMake[i] belongs to KnownRecipeList[i], so sorting afterwards
    // would pair the flags with other recipes.
    SortKnownRecipes();
    std::fill(std::begin(relatedRecipes), std::end(relatedRecipes), -1);

    // Stands only if the loop meets no -1 entry. The first -1 ends the list, so one at index 0
    // gives recipeLast = -1.
    recipeLast = RecipeCount - 1;
    for (int i = 0; i < kKnownRecipeCount; ++i) {
        const KnownRecipe& k = KnownRecipeList[i];
        if (k.recipe == -1) {
            recipeLast = i - 1;
            break;
        }
        // Such an entry keeps its row in the list, with canMake left at 0.
        if (k.recipe < 0 || k.recipe >= RecipeCount) continue;
        const RecipeRecord& r = RecipeTable[k.recipe];
        // An unknown count is taken as 1, the smallest guess. If the first count is known to be 3
        // and the second is unknown, the recipe needs 3 and 1 in the bag and the flat 25 G.
        const int needA = k.countAKnown ? r.materialA.count : 1;
        const int needB = k.countBKnown ? r.materialB.count : 1;
        const int fee = k.countAKnown && k.countBKnown ? r.price : FlatFee;
        const bool enoughA = CountItemInSlots(bag, kBagSize, r.materialA.handle) >= needA;
        const bool enoughB = r.materialB.handle < 0 || CountItemInSlots(bag, kBagSize, r.materialB.handle) >= needB;
        canMake[i] = enoughA && enoughB && fee <= Money();
    }

    int kept = 0;
    // Stops at the first empty entry, so it relies on the bag having no gaps.
    for (int i = 0; i < kBagSize && bag[i].handle != -1; ++i) {
        if (IsMaterialId(ItemIdOf(bag[i].handle), bag[i].handle)) materialList[kept++] = bag[i];
    }
    materialLast = kept - 1;
}

// Codes 2 to 4 play voices 0 to 2 and leave the message as it is; a code that is not in kLines
// changes nothing.
void Processing::Say(int code) {
    int voice = -1;
    if (code == 0) {
        MessageWindow.SetMessage(speaker == 0 ? "いらっしゃい。" : "いらっしゃいませ", "", -1, -1, false);
    } else if (code == 1) {
        MessageWindow.SetMessage(speaker == 0 ? "他に用はあるか？" : "ほかにご用は？", "", -1, -1, false);
        if (speaker == 0) voice = 16;
    } else if (code >= 2 && code <= 4) {
        voice = code - 2;
    } else {
        const auto* line = std::find_if(std::begin(kLines), std::end(kLines), [code](const WorkshopLine& l) { return l.code == code; });
        if (line == std::end(kLines)) return;
        char second[100];
        std::snprintf(second, sizeof second, line->line2, FlatFee);
        MessageWindow.SetMessage(line->line1, second, -1, -1, false);
        voice = line->voice;
        // The frame counter picks the variant: 3 or 4 here, 9 to 11 for code 13.
        if (code == 10 || code == 11) voice += SceneFrameCount % 2;
        if (code == 13) voice += SceneFrameCount % 3;
    }
    // Returns before the stop loop, so a message without a voice lets the one already playing
    // finish.
    if (voice < 0 || !voicesOn) return;
    for (StActiveSound* v : voices) {
        if (v) StopSoundHandle(v->handle);
    }
    SetSoundPan(0, voices[voice]->handle);
    PlaySoundHandle(voices[voice]->handle, 1, 1);
}

// GameFloor also carries the mode that InRecipeMode reads, so whatever depends on the mode must be
// worked out before this call. At menuFrame -100 Ease gives 0, so the new screen's slide stands at
// its start.
void Processing::SwitchTo(int code) {
    GameFloor = code;
    menuFrame = -100;
}

// Fills the working recipe from the list cursor or the matched known pair, then sets the shortage
// flags that StartSynthesis checks and the field and quantities the panel starts with.
void Processing::SetUpPanel() {
    completelyKnown = unmatchedPair = lacksMaterials = lacksMoney = 0;
    const int entry = InRecipeMode() ? recipeCursor : matchedKnown;
    if (entry >= 0 && entry < kKnownRecipeCount) {
        workingKnown = KnownRecipeList[entry];
        const int r = workingKnown.recipe;
        // A copy, so the fee set below does not change RecipeTable.
        workingRecipe = r >= 0 && r < RecipeCount ? RecipeTable[r] : RecipeRecord{};
    } else {
        unmatchedPair = 1;
        workingRecipe = RecipeRecord{};
        workingRecipe.materialA.handle = materialList[firstPick].handle;
        workingRecipe.materialB.handle = secondPick >= 0 ? materialList[secondPick].handle : -1;
        // With no second material its count is marked as known, which leaves only the first to
        // guess. The first stays unknown, so an unmatched pair is never completely known.
        workingKnown = KnownRecipe{-1, 0, static_cast<uint8_t>(secondPick < 0 ? 1 : 0)};
    }
    completelyKnown = workingKnown.countAKnown && workingKnown.countBKnown;
    if (!completelyKnown) workingRecipe.price = FlatFee;

    const ItemSlot& a = workingRecipe.materialA;
    const ItemSlot& b = workingRecipe.materialB;
    heldA = a.handle < 0 ? -1 : CountItemInSlots(bag, kBagSize, a.handle);
    heldB = b.handle < 0 ? -1 : CountItemInSlots(bag, kBagSize, b.handle);
    // Only known counts are compared; an unknown one must not reveal that the player holds too
    // few.
    if (a.handle >= 0 && workingKnown.countAKnown && heldA < a.count) lacksMaterials = 1;
    if (b.handle >= 0 && workingKnown.countBKnown && heldB < b.count) lacksMaterials = 1;
    lacksMoney = workingRecipe.price > Money();

    if (completelyKnown) {
        field = 3;
        quantityA = 1;
        quantityB = 0;
        heldResult = CountItemInSlots(bag, kBagSize, workingRecipe.result.handle);
        // Example: 10 held at 3 each allow 3, 4 held at 2 each allow 2, and 100 G at a price of 60
        // allows 1, so maxRepeats is 1. The max with 1 avoids dividing by a count of 0.
        maxRepeats = heldA / std::max<int>(a.count, 1);
        if (b.handle >= 0) maxRepeats = std::min(maxRepeats, heldB / std::max<int>(b.count, 1));
        // A fee of 0 or less sets no money limit.
        if (workingRecipe.price > 0) maxRepeats = std::min(maxRepeats, Money() / workingRecipe.price);
        maxRepeats = std::min(maxRepeats, kMaxStackCount / std::max<int>(workingRecipe.result.count, 1));
        // Missing materials are reported before missing money.
        Say(lacksMaterials ? 7 : lacksMoney ? 8 : InRecipeMode() ? 11 : 10);
        return;
    }
    // The panel starts on the first count still to be guessed; a known count is filled in as the
    // quantity.
    if (!workingKnown.countAKnown) {
        field = 0;
        quantityA = 1;
    } else {
        field = 1;
        quantityA = a.count;
    }
    quantityB = b.handle < 0 ? 0 : workingKnown.countBKnown ? b.count : 1;
    Say(lacksMaterials ? 7 : lacksMoney ? 8 : 6);
}

int Processing::FindPairRecipe(bool& swapped) const {
    const ItemHandle first = workingRecipe.materialA.handle;
    const ItemHandle second = workingRecipe.materialB.handle;
    swapped = false;
    for (int r = 0; r < RecipeCount; ++r) {
        const RecipeRecord& rec = RecipeTable[r];
        if (rec.materialA.handle == first && rec.materialB.handle == second) return r;
        // The test on second keeps a single material from matching in the opposite order through
        // its -1.
        if (second >= 0 && rec.materialA.handle == second && rec.materialB.handle == first) {
            swapped = true;
            return r;
        }
    }
    return -1;
}

void Processing::PlanSuccess(const RecipeRecord& r, int qa, int qb, int n) {
    // Works out the repetitions from what was put in. For counts 2 and 3 with 5 and 7 put in, both
    // allow 2, so a result count of 3 gives 6. The odd items left over are used up too.
    if (n <= 0) {
        n = qa / std::max<int>(r.materialA.count, 1);
        if (r.materialB.handle >= 0) n = std::min(n, qb / std::max<int>(r.materialB.count, 1));
        n = std::max(n, 1);
    }
    resultHandle = RollInitialCharges(r.result.handle);
    resultCount = r.result.count * n;
}

void Processing::PlanFailure(int qa, int qb) {
    // 3 and 2 put in give (3 + 2 + 1) / 2 = 3 lumps; 3 of a single kind give 3.
    resultCount = qb > 0 ? (qa + qb + 1) / 2 : qa;
    resultHandle = RollInitialCharges(FindItemHandleById(ItemTable, FailureLump));
}

void Processing::PlanGuessedOutcome() {
    const RecipeRecord& w = workingRecipe;
    if (unmatchedPair) {
        bool swapped = false;
        const int r = FindPairRecipe(swapped);
        // Puts the quantities in the record's order, since the player may have picked the
        // materials the other way round.
        const int qa = swapped ? quantityB : quantityA;
        const int qb = swapped ? quantityA : quantityB;
        if (r < 0) {
            outcomeCode = kWorkshopResultNoRecipe;
            PlanFailure(qa, qb);
            return;
        }
        const RecipeRecord& rec = RecipeTable[r];
        const bool a = rec.materialA.count <= qa, b = rec.materialB.count <= qb;
        if (a && b) {
            outcomeCode = kWorkshopResultLearnt;
            PlanSuccess(rec, qa, qb, 0);
        } else {
            // One count reached gives the incomplete result, neither gives the no-count one.
            outcomeCode = a || b ? kWorkshopResultIncomplete : kWorkshopResultNoCount;
            PlanFailure(qa, qb);
        }
        return;
    }
    const bool reached = quantityA >= w.materialA.count && quantityB >= w.materialB.count;
    if (InRecipeMode()) {
        outcomeCode = reached ? kWorkshopResultListGuessed : kWorkshopResultListFailed;
    } else {
        outcomeCode = reached ? kWorkshopResultLearnt : kWorkshopResultNoRecipe;
    }
    if (reached) {
        PlanSuccess(w, quantityA, quantityB, 0);
    } else {
        PlanFailure(quantityA, quantityB);
    }
}

// Takes the materials, plans the result, checks that it fits and only then charges the fee, so a
// refusal has only the bag and gear to put back.
void Processing::StartSynthesis() {
    if (lacksMaterials || lacksMoney) {
        RequestSoundEffect(&SoundEffectPool[kSeSysBoo], true, kNoSoundPosition);
        return;
    }
    // TakeMaterial can change both the bag and the gear slots, so both are saved.
    const std::vector<ItemSlot> savedBag(bag, bag + kBagSize);
    std::array<ItemHandle, kGearSlotCount> savedGear;
    std::copy(std::begin(GearSlots), std::end(GearSlots), savedGear.begin());
    const auto restore = [&](int message) {
        std::copy(savedBag.begin(), savedBag.end(), bag);
        std::copy(savedGear.begin(), savedGear.end(), std::begin(GearSlots));
        Say(message);
    };
    const ItemSlot& a = workingRecipe.materialA;
    const ItemSlot& b = workingRecipe.materialB;
    const int n = completelyKnown ? quantityA : 1;
    const int takeA = completelyKnown ? a.count * n : quantityA;
    const int takeB = b.handle < 0 ? 0 : completelyKnown ? b.count * n : quantityB;
    if (!TakeMaterial(bag, a.handle, takeA) || (b.handle >= 0 && !TakeMaterial(bag, b.handle, takeB))) {
        restore(7);
        return;
    }
    if (completelyKnown) {
        outcomeCode = InRecipeMode() ? kWorkshopResultList : kWorkshopResultPair;
        PlanSuccess(workingRecipe, 0, 0, n);
    } else {
        PlanGuessedOutcome();
    }
    // Checked after the materials are gone, because an entry they emptied can hold the result.
    if (!ResultFits(bag, resultHandle, resultCount)) {
        restore(20);
        return;
    }
    if (completelyKnown) {
        // A fee of 0 or less charges nothing.
        if (workingRecipe.price > 0) AddMoney(-workingRecipe.price * n, false);
        RequestSoundEffect(&SoundEffectPool[kSeSysEnter], true, kNoSoundPosition);
        SwitchTo(outcomeCode);
        return;
    }
    // Charged once, however many repetitions the guess turns out to make.
    AddMoney(-FlatFee, false);
    // A wait's code is its result's code less 100, as 21501 gives 21401. Unmatched pairs share one
    // wait, and outcomeCode keeps the real ending.
    SwitchTo(unmatchedPair ? kWorkshopWaitUnmatched : outcomeCode - 100);
}
