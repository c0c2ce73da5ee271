/*
 * Turns a transition's script words into mask numbers and loads the mask images when first needed.
 * One function gives the kind, another the checkerboard variant, and LoadTransitionMaskSet takes
 * both and fills a set of handles in the shared TransitionMaskSets. The inward and outward kinds
 * of a shape use the same set, so loading for one serves the other.
 */
#include "event/transition_mask_loading.h"

#include "core/transition_masks.h"
#include "event/mask_transition.h"
#include "kit/mask.h"
#include "script/text_tests.h"
#include "town/options.h"

#include <cctype>
#include <cstdio>
#include <span>

namespace {
constexpr const char* kMaskWords[] = {"SQUAREI", "SQUAREO", "CIRCLEI", "CIRCLEO", "DAIAI",
                                      "DAIAO",   "DOORI",   "DOORO",   "CHECKI",  "CHECKO"};

// Loads "graphic\Mask\" + the pattern formatted with each index into the set.
void LoadSet(std::span<int> set, const char* pattern) {
    // The first handle speaks for the whole set. Reduced effects leave it at -1, so a later call
    // with full effects still loads the images.
    if (set.empty() || set[0] != -1) return;
    for (size_t i = 0; i < set.size(); ++i) {
        if (EffectsReduced) {
            set[i] = -1;
            continue;
        }
        char path[64];
        std::snprintf(path, sizeof path, pattern, static_cast<int>(i));
        set[i] = LoadMaskImage(path);
    }
}
}  // namespace

int MaskKindForWord(const char* token) {
    if (token == nullptr || token[0] == '\0') return kMaskNone;
    for (int i = 0; i < static_cast<int>(std::size(kMaskWords)); ++i) {
        // The token may be cut short and the first match wins: "CIRCLE" stops at index 2 and gives
        // 3.
        if (StartsWithKeyword(kMaskWords[i], token)) return i + 1;
    }
    return kMaskNone;
}

int MaskVariantForLetter(const char* token) {
    if (token == nullptr) return 0;
    switch (std::toupper(static_cast<unsigned char>(token[0]))) {
        case 'B': return 3;
        case 'R': return 2;
        case 'T': return 1;
        default: return 0;
    }
}

void LoadTransitionMaskSet(int kind, int variant) {
    TransitionMaskTable& t = TransitionMaskSets;
    switch (kind) {
        case kMaskSquareIn: case kMaskSquareOut:
            LoadSet(t.square, "graphic\\Mask\\square_%04d.png");
            break;
        case kMaskCircleIn: case kMaskCircleOut:
            LoadSet(t.circle, "graphic\\Mask\\circle_%04d.png");
            break;
        case kMaskDiamondIn: case kMaskDiamondOut:
            LoadSet(t.diamond, "graphic\\Mask\\daia_%04d.png");
            break;
        case kMaskDoorIn: case kMaskDoorOut:
            LoadSet(t.door, "graphic\\Mask\\scircle_%04d.png");
            break;
        case kMaskCheckIn: case kMaskCheckOut: {
            // The variant also indexes t.check, so it must be in range before use.
            if (variant < 0 || variant > 3) variant = 0;
            char pattern[40];
            // The doubled percent sign leaves %04d for LoadSet: variant 2 and index 5 end as
            // check_2_0005.png.
            std::snprintf(pattern, sizeof pattern, "graphic\\Mask\\check_%d_%%04d.png", variant);
            LoadSet(t.check[variant], pattern);
            break;
        }
        default:
            break;
    }
}
