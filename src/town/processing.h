// The synthesis workshop: turns one or two kinds of material from the bag
// into an item by a recipe, charges a fee and teaches recipes.
//
// From the recipe list the player makes a completely known recipe at once,
// in any number of repetitions, at its own price; a recipe whose counts are
// not both known is made by guessing the counts, at a flat fee, after a
// wait. From the material picker the player tries a pair of materials: the
// pair of a known recipe goes on as from the list, any other pair is tried
// against the whole recipe table, which is how recipes are discovered.
// Success never depends on chance; a failure uses up what was put in and
// gives failure lumps.
//
// Screens are GameFloor codes 21000 … 21999 (see the constants below); in
// 21200 … 21599 the hundreds name the screen, the last two digits below 50
// the recipe mode and 50 and above the material mode, and on a result a
// last digit below 5 a success.
#pragma once

#include "core/game_state.h"
#include "items/item_lists.h"
#include "town/facility_menu.h"
#include "town/known_recipes.h"
#include "town/recipes.h"

#include <cstdint>

class StActiveSound;

// The fee of one synthesis of a recipe whose counts are not both known.
constexpr int FlatFee = 25;
// Frames a guessed synthesis takes.
constexpr int kSynthesisWait = 133;
// The item ID a failed synthesis gives.
constexpr int FailureLump = 29999;
constexpr int kWorkshopRows = 12;          // rows a page in both lists
constexpr int kRelatedRecipeCount = 10;
constexpr int kWorkshopVoiceCount = 17;
// Screen passes in one frame at most (each switch runs the new screen's
// set-up at once).
constexpr int kWorkshopPassesPerFrame = 8;

// Screen codes (kWorkshopCode, 21000, is the entry).
constexpr int kWorkshopMenuRecipe = 21001;    // top menu, back from the recipe list
constexpr int kWorkshopMenuMaterial = 21002;  // top menu, back from the picker
constexpr int kWorkshopGearBack = 21050;      // top menu, back from the gear screen
constexpr int kWorkshopRecipeList = 21100;
constexpr int kWorkshopRecipeListBack = 21101;    // from the panel
constexpr int kWorkshopRecipeListResult = 21102;  // from a result
constexpr int kWorkshopPanelRecipe = 21200;
constexpr int kWorkshopPanelPair = 21250;
constexpr int kWorkshopWaitListReached = 21401;
constexpr int kWorkshopWaitListMissed = 21405;
constexpr int kWorkshopWaitUnmatched = 21450;
constexpr int kWorkshopWaitPairReached = 21451;
constexpr int kWorkshopWaitPairMissed = 21455;
constexpr int kWorkshopResultList = 21500;        // completely known, from the list
constexpr int kWorkshopResultListGuessed = 21501;
constexpr int kWorkshopResultListFailed = 21505;
constexpr int kWorkshopResultPair = 21550;        // completely known, from a pair
constexpr int kWorkshopResultLearnt = 21551;
constexpr int kWorkshopResultNoRecipe = 21555;
constexpr int kWorkshopResultIncomplete = 21556;
constexpr int kWorkshopResultNoCount = 21557;
constexpr int kWorkshopPicker = 21600;
constexpr int kWorkshopPickerSecond = 21601;  // second step, back from the panel
constexpr int kWorkshopPickerResult = 21602;  // from a result
constexpr int kWorkshopGearScreen = 20010;

class Processing : public WmapSpecialMenu {
public:
    // bag and purse as every menu; in town (no DungeonSession) the 17 voices
    // "sound\vo\14m0" … "14m16" are made.
    Processing();
    ~Processing() override;

    void Reset() override;
    void Update() override;
    void Draw() override;

    // Rebuilds canMake, recipeLast, materialList and materialLast (sorting
    // the known recipes first) and empties relatedRecipes.
    void BuildLists();
    // Shows the message of a code and starts its voice.
    void Say(int code);

    // Drawing (read-only).
    void DrawModeMenu(int y, int alpha, double open) const;
    void DrawRecipeList(int y, int shift, bool detail) const;
    void DrawMaterialPicker(int y, int shift, bool related) const;
    void DrawConfirmPanel(double open) const;
    void DrawResultAnimation(bool burst, double open) const;

    int speaker = 0;  // 0 the master in town (voices), 1 in a dungeon (polite, silent)
    uint8_t voicesOn = 0;
    StActiveSound* voices[kWorkshopVoiceCount] = {};
    int modeCursor = 0;
    int field = 0;  // panel: 0 first material, 1 second, 2 the button, 3 repetitions
    int recipeCursor = 0;
    int materialCursor = 0;
    int quantityA = 0, quantityB = 0;  // put in; for a complete recipe quantityA is the repetitions
    int resultHandle = -1, resultCount = 0;
    int recipeScroll = 0, materialScroll = 0;
    int recipeLast = -1, materialLast = -1;
    int maxRepeats = 0;
    int pickTimer[2] = {};
    int heldA = 0, heldB = 0, heldResult = 0;
    int firstPick = 0, secondPick = -1;
    int pickStep = 0;
    int matchedKnown = -1;
    uint8_t canMake[kKnownRecipeCount] = {};
    ItemSlot materialList[kBagSize];
    int relatedRecipes[kRelatedRecipeCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    KnownRecipe workingKnown;
    RecipeRecord workingRecipe;
    uint8_t completelyKnown = 0, unmatchedPair = 0, lacksMaterials = 0, lacksMoney = 0;
    // The screen a started synthesis ends in (its wait's code + 100, or the
    // result code itself), worked out when it starts.
    int outcomeCode = 0;

private:
    // One row of the related-recipes panel: materials → result.
    void DrawRelatedRow(int entry, int x, int y) const;
    void SwitchTo(int code);
    // Each screen's frame; `begin` on its first.
    void UpdateTopMenu(bool begin);
    void UpdateRecipeList(bool begin);
    void UpdatePicker(bool begin);
    void UpdatePanel(bool begin);
    void UpdateWait(bool begin);
    void UpdateResult(bool begin);

    void DescribeRecipe();
    void DescribeMaterial();
    void FirstPickStep();
    void MatchKnownPair();
    void SetUpPanel();
    void MoveField();
    void StartSynthesis();
    // The pair's record in the whole table (same or opposite order), -1 for
    // none; `swapped` when it matched in the opposite order.
    int FindPairRecipe(bool& swapped) const;
    // Work out where a synthesis ends (outcomeCode) and what it gives
    // (resultHandle rolled, resultCount) when it starts. A success makes n
    // repetitions, or with n 0 as many as the numbers put in reach (at
    // least 1); a failure gives half of what was put in, rounded up, as
    // failure lumps (one kind: as many as were put in).
    void PlanGuessedOutcome();
    void PlanFailure(int qa, int qb);
    void PlanSuccess(const RecipeRecord& r, int qa, int qb, int n);
    bool InRecipeMode() const { return GameFloor % 100 < 50; }
    int Money() const { return purse ? *purse : 0; }
};

// Takes `count` of the item that `h` names from `bag`, across every entry
// of the same item (any charges), first entries first; gear slots lose the
// copies the bag no longer holds. When the bag holds fewer, nothing is
// taken and false is returned.
bool TakeMaterial(ItemSlot* bag, ItemHandle h, int count);
// Whether `count` of handle `h` fit into the bag as one stack: onto the
// entry holding h (at most 99 in all) or, with none, into a free entry
// (count at most 99). A handle below 0 always fits (nothing is given).
bool ResultFits(const ItemSlot* bag, ItemHandle h, int count);
