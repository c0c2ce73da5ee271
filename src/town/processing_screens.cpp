// The workshop's screens: each one's set-up on its first frame and its
// input after that.
#include "town/processing.h"

#include "core/game_state.h"
#include "core/input_state.h"
#include "core/menu_cursor.h"
#include "core/sound_names.h"
#include "core/sound_objects.h"
#include "event/message_window.h"
#include "items/item_handle.h"

#include <algorithm>
#include <iterator>

namespace {
bool Pressed(uint32_t mask) { return IsButtonPressedNow(0, mask, GameInput); }
bool Cancelled() { return Pressed(BTN_X) || Pressed(BTN_ESC); }
void Sound(int index) { RequestSoundEffect(&SoundEffectPool[index], true, kNoSoundPosition); }
void SoundNamed(const char* name) { RequestSoundEffect(SoundEffectNamed(name), true, kNoSoundPosition); }

// The end is exclusive: a block of 10 from 100 holds 100 to 109.
bool InBlock(int code, int first, int size) { return code >= first && code < first + size; }

// An item's two description lines, with the item shown beside them.
void Describe(ItemHandle h) {
    // A handle without a record leaves the message as it was. The item goes into the window's
    // picture argument as a number from -10000 down, so handle 5 becomes -10005.
    const ItemRecord* r = ItemRecordOf(h);
    if (!r) return;
    MessageWindow.SetMessage(r->desc1, r->desc2, -1, -10000 - h, false);
}

// The cursor's page moves (Left and Right by 12 rows), stopping at the ends.
bool MovePage(int* cursor, int last) {
    // An empty list has last at -1 and is refused before the cursor can be touched.
    return last >= 0 && MoveMenuCursorHorizontal(cursor, 0, last, -kWorkshopRows, kWorkshopRows, false, false);
}
}  // namespace

// Runs the handler of the screen named by GameFloor. If that handler changed the screen, menuFrame
// is negative afterwards and another pass sets up the new screen in the same frame;
// kWorkshopPassesPerFrame bounds such chains. A handler given begin only does its set-up and
// returns, so input is read from the next call on.
void Processing::Update() {
    for (int pass = 0; pass < kWorkshopPassesPerFrame; ++pass) {
        const bool begin = TakeScreenStart();
        const int code = GameFloor;
        if (code == kWorkshopCode || code == kWorkshopMenuRecipe || code == kWorkshopMenuMaterial ||
            code == kWorkshopGearBack) {
            UpdateTopMenu(begin);
        } else if (InBlock(code, kWorkshopRecipeList, 10)) {
            UpdateRecipeList(begin);
        } else if (InBlock(code, kWorkshopPanelRecipe, 100)) {
            UpdatePanel(begin);
        } else if (InBlock(code, 21400, 100)) {
            UpdateWait(begin);
        } else if (InBlock(code, kWorkshopResultList, 100)) {
            UpdateResult(begin);
        } else if (InBlock(code, kWorkshopPicker, 10)) {
            UpdatePicker(begin);
        } else {
            GameFloor = 0;  // no screen of the workshop: it closes
            return;
        }
        // Both timers count on every screen; the lists set them back to 0 when their cursor moves.
        ++pickTimer[0];
        ++pickTimer[1];
        if (menuFrame >= 0) {
            ++menuFrame;
            return;
        }
        // The screen changed: the key that did it counts as held, and the
        // new screen takes its first step now.
        UpdateInput(GameInput);
        // The new code may belong to a screen outside the workshop. Another pass would not know it
        // and would overwrite it with 0.
        if (GameFloor < kWorkshopCode) return;
    }
}

// Entering the workshop or coming back from the gear screen starts afresh; coming back from a list
// keeps the state and only places the cursor. That row is the code's distance from
// kWorkshopMenuRecipe, so the menu codes must follow the order of the rows.
void Processing::UpdateTopMenu(bool begin) {
    if (begin) {
        if (GameFloor == kWorkshopCode || GameFloor == kWorkshopGearBack) {
            Reset();
            Say(0);
            if (GameFloor == kWorkshopGearBack) modeCursor = 2;
        } else {
            modeCursor = GameFloor - kWorkshopMenuRecipe;
            Say(1);
        }
        return;
    }
    // Keys are ignored until the counter has passed 0.
    if (menuFrame <= 0) return;
    MoveMenuCursorVertical(&modeCursor, 0, 2, false);
    if (Cancelled()) {
        GameFloor = 0;
    } else if (Pressed(BTN_Z)) {
        if (modeCursor == 0) {
            Say(2);
            SwitchTo(kWorkshopRecipeList);
        } else if (modeCursor == 1) {
            // Without materials the picker would have nothing to show, so the choice is refused
            // here.
            if (materialLast < 0) {
                Sound(kSeSysBoo);
                Say(5);
            } else {
                Say(3);
                SwitchTo(kWorkshopPicker);
            }
        } else {
            SwitchTo(kWorkshopGearScreen);
        }
    }
}

// Besides setting the message, this refreshes heldA and heldB for the recipe under the cursor. The
// result is described only when both counts are known; a recipe found with a wrong amount gets the
// general message instead.
void Processing::DescribeRecipe() {
    if (recipeLast < 0 || recipeCursor < 0 || recipeCursor > recipeLast) {
        Say(6);
        return;
    }
    const KnownRecipe& k = KnownRecipeList[recipeCursor];
    if (k.recipe < 0 || k.recipe >= RecipeCount) {
        Say(6);
        return;
    }
    const RecipeRecord& r = RecipeTable[k.recipe];
    heldA = CountItemInSlots(bag, kBagSize, r.materialA.handle);
    if (r.materialB.handle >= 0) heldB = CountItemInSlots(bag, kBagSize, r.materialB.handle);
    if (k.countAKnown && k.countBKnown) {
        Describe(r.result.handle);
    } else {
        Say(6);
    }
}

void Processing::UpdateRecipeList(bool begin) {
    if (begin) {
        pickTimer[0] = 0;
        DescribeRecipe();
        return;
    }
    bool moved = MoveMenuCursorVertical(&recipeCursor, 0, recipeLast, false);
    // The page move is tried only if the cursor did not move by a row, so one frame makes one
    // move.
    if (!moved) moved = MovePage(&recipeCursor, recipeLast);
    if (moved) {
        ClampScrollToCursor(&recipeScroll, &recipeCursor, kWorkshopRows);
        pickTimer[0] = 0;
        DescribeRecipe();
    }
    if (Cancelled()) {
        SwitchTo(kWorkshopMenuRecipe);
    } else if (Pressed(BTN_Z) && recipeLast >= 0) {
        // canMake runs parallel to KnownRecipeList, so the cursor indexes both.
        if (canMake[recipeCursor]) {
            SwitchTo(kWorkshopPanelRecipe);
        } else {
            Sound(kSeSysBoo);
        }
    }
}

void Processing::DescribeMaterial() {
    if (materialCursor >= 0 && materialCursor <= materialLast) Describe(materialList[materialCursor].handle);
}

// In step 0 the first pick follows the cursor; in step 1 it stays fixed. The list is then rebuilt
// with every known recipe that uses that item, up to kRelatedRecipeCount, as indices into
// KnownRecipeList and not into RecipeTable.
void Processing::FirstPickStep() {
    if (pickStep == 0) firstPick = materialCursor;
    std::fill(std::begin(relatedRecipes), std::end(relatedRecipes), -1);
    const ItemHandle h = firstPick >= 0 && firstPick < kBagSize ? materialList[firstPick].handle : -1;
    if (h < 0) return;
    int n = 0;
    for (int i = 0; i < kKnownRecipeCount && n < kRelatedRecipeCount; ++i) {
        const int r = KnownRecipeList[i].recipe;
        // -1 ends the known list, while any other index outside the table is just passed over.
        if (r == -1) break;
        if (r < 0 || r >= RecipeCount) continue;
        if (RecipeTable[r].materialA.handle == h || RecipeTable[r].materialB.handle == h) relatedRecipes[n++] = i;
    }
}

// Looks for the picked items among the known recipes and leaves the index in matchedKnown, or -1.
// firstPick must be a valid row, since it is used unchecked.
void Processing::MatchKnownPair() {
    const ItemHandle first = materialList[firstPick].handle;
    const ItemHandle second = secondPick >= 0 ? materialList[secondPick].handle : -1;
    matchedKnown = -1;
    for (int i = 0; i < kKnownRecipeCount; ++i) {
        const int r = KnownRecipeList[i].recipe;
        if (r == -1) break;
        if (r < 0 || r >= RecipeCount) continue;
        const ItemHandle a = RecipeTable[r].materialA.handle, b = RecipeTable[r].materialB.handle;
        // The order of picking does not matter: picks 7 and 3 match a recipe of 3 and 7. With no
        // second pick, second is -1 and equals the empty materialB of a recipe with one material;
        // the swapped test is then left out.
        if ((a == first && b == second) || (second >= 0 && a == second && b == first)) {
            matchedKnown = i;
            return;
        }
    }
}

// Picks one or two materials on the same list: pickStep 0 chooses the first, pickStep 1 the
// second, and then the panel opens. Cancelling the panel comes back through kWorkshopPickerSecond,
// which resumes at the second step with firstPick kept.
void Processing::UpdatePicker(bool begin) {
    if (begin) {
        pickTimer[0] = pickTimer[1] = 0;
        if (GameFloor == kWorkshopPickerSecond) {
            pickStep = 1;
            menuFrame = 500;
        } else {
            pickStep = 0;
            secondPick = -1;
        }
        // The list may have become shorter since the last visit because materials were used up, so
        // the cursor is brought back into range.
        materialCursor = materialLast < 0 ? 0 : std::clamp(materialCursor, 0, materialLast);
        FirstPickStep();
        DescribeMaterial();
        return;
    }
    if (Cancelled()) {
        if (pickStep == 0) {
            SwitchTo(kWorkshopMenuMaterial);
        } else {
            // pickStep must be 0 before FirstPickStep, which only then takes the row under the
            // cursor as the new first pick.
            pickStep = 0;
            pickTimer[0] = 0;
            FirstPickStep();
        }
        Sound(kSeSysCancel);
        return;
    }
    bool moved = MoveMenuCursorVertical(&materialCursor, 0, materialLast, false);
    if (!moved) moved = MovePage(&materialCursor, materialLast);
    if (moved) {
        ClampScrollToCursor(&materialScroll, &materialCursor, kWorkshopRows);
        pickTimer[pickStep] = 0;
        DescribeMaterial();
        if (pickStep == 0) FirstPickStep();
    }
    if (!Pressed(BTN_Z)) return;
    if (materialLast < 0) {
        // Everything was used up: nothing to pick.
        Sound(kSeSysBoo);
        Say(5);
    } else if (pickStep == 0) {
        pickTimer[1] = 0;
        pickStep = 1;
        menuFrame = 500;
        Say(4);
    } else {
        // Picking the same row twice means using that item alone, stored as no second pick.
        secondPick = materialCursor == firstPick ? -1 : materialCursor;
        MatchKnownPair();
        SwitchTo(kWorkshopPanelPair);
    }
}

// Moves between the two amounts and the start button, passing over amounts that need no choice.
void Processing::MoveField() {
    const int old = field;
    if (!MoveMenuCursorHorizontal(&field, 0, 2, -1, 1, true, false) || field == old) return;
    // Recovers the direction even across the wrap: from 2 to 0 gives 1, forward, and from 0 to 2
    // gives 2, which is one step back modulo 3.
    const int step = (field - old + 3) % 3 == 1 ? 1 : 2;
    const auto passedOver = [this](int f) {
        if (f == 0) return workingKnown.countAKnown != 0;
        if (f == 1) return workingRecipe.materialB.handle < 0 || workingKnown.countBKnown != 0;
        return false;
    };
    // Field 2 is never passed over, so the loop always finds a place: moving from 0 to 1 without a
    // second material ends on 2.
    for (int i = 0; i < 3 && passedOver(field); ++i) field = (field + step) % 3;
}

void Processing::UpdatePanel(bool begin) {
    if (begin) {
        SetUpPanel();
        return;
    }
    if (Cancelled()) {
        SwitchTo(InRecipeMode() ? kWorkshopRecipeListBack : kWorkshopPickerSecond);
        Sound(kSeSysCancel);
        return;
    }
    // With everything known only the number of repeats is left to choose, so Z starts at once from
    // any field.
    if (completelyKnown) {
        if (Pressed(BTN_Z)) {
            StartSynthesis();
        } else {
            MoveMenuCursorVertical(&quantityA, 1, maxRepeats, true);
        }
        return;
    }
    if (Pressed(BTN_Z)) {
        // On an amount Z only jumps to the start button; a second press there starts the
        // synthesis.
        if (field == 2) {
            StartSynthesis();
        } else {
            field = 2;
            Sound(kSeSysEnter);
        }
        return;
    }
    MoveField();
    if (field == 0) MoveMenuCursorVertical(&quantityA, 1, heldA, true);
    if (field == 1) MoveMenuCursorVertical(&quantityB, 1, heldB, true);
}

// Holds the screen for kSynthesisWait and then picks the result screen. Only an unmatched pair is
// looked up here; any other wait code already carries its outcome, and the result's code is 100
// higher, as 21401 leads to 21501.
void Processing::UpdateWait(bool begin) {
    if (begin) {
        Say(12);
        return;
    }
    if (menuFrame < kSynthesisWait) return;
    if (GameFloor != kWorkshopWaitUnmatched) {
        SwitchTo(GameFloor + 100);
        return;
    }
    bool swapped = false;
    const int r = FindPairRecipe(swapped);
    // The picks were in the reverse of the recipe's order, so the amounts change places before
    // they are compared with materialA and materialB.
    if (swapped) std::swap(quantityA, quantityB);
    if (r < 0) {
        SwitchTo(kWorkshopResultNoRecipe);
        return;
    }
    // More than needed is enough. For a recipe of 3 and 2, amounts 3 and 1 give a true and b
    // false: the recipe is recorded with only its first count known and the result is incomplete.
    // If both fall short nothing is recorded. An empty materialB has count 0, so b then holds.
    const bool a = RecipeTable[r].materialA.count <= quantityA, b = RecipeTable[r].materialB.count <= quantityB;
    if (!a && !b) {
        SwitchTo(kWorkshopResultNoCount);
        return;
    }
    matchedKnown = AddKnownRecipe(r, a, b);
    SwitchTo(a && b ? kWorkshopResultLearnt : kWorkshopResultIncomplete);
}

// The first call settles the outcome once: message, knowledge, item and lists. Later calls only
// wait for a key.
void Processing::UpdateResult(bool begin) {
    const bool recipeMode = InRecipeMode();
    const int back = recipeMode ? kWorkshopRecipeListResult : kWorkshopPickerResult;
    if (begin) {
        const int code = GameFloor;
        const bool success = code % 10 < 5;
        switch (code) {
        case kWorkshopResultLearnt: Say(14); break;
        case kWorkshopResultListFailed: Say(15); break;
        case kWorkshopResultNoRecipe: Say(16); break;
        case kWorkshopResultIncomplete: Say(17); break;
        case kWorkshopResultNoCount: Say(18); break;
        default: Say(13); break;
        }
        if (!success) SoundNamed("procfailure");
        if (success) {
            // The entry made from is the list's row in recipe mode and the matched pair otherwise.
            // Success proves both amounts, so both counts become known.
            const int e = recipeMode ? recipeCursor : matchedKnown;
            if (e >= 0 && e < kKnownRecipeCount && KnownRecipeList[e].recipe >= 0) {
                KnownRecipeList[e].countAKnown = KnownRecipeList[e].countBKnown = 1;
            }
        }
        if (resultHandle >= 0) AddToSlotList(bag, kBagSize, resultHandle, resultCount);
        // Rebuilt only after the counts and the bag have changed, so that the lists show the new
        // state.
        BuildLists();
        if (success) {
            SoundNamed("getitembig");
            Sound(kSeWorpend);
        }
        // With no item to show, the screen goes back at once without waiting for a key.
        if (resultHandle < 0) SwitchTo(back);
        return;
    }
    if (Pressed(BTN_Z) || Cancelled()) SwitchTo(back);
}
