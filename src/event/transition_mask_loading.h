// The mask words of the picture transitions and the loading of their mask
// sets, shared by the transition's start and the event file's pre-load.
#pragma once

// The kind (1 … 10) of the first word that starts with the token, ASCII case
// ignored, in the order SQUAREI, SQUAREO, CIRCLEI, CIRCLEO, DAIAI, DAIAO,
// DOORI, DOORO, CHECKI, CHECKO; 0 for none and for an empty token. So "S" is
// SQUAREI, "C" CIRCLEI and "D" DAIAI.
int MaskKindForWord(const char* token);

// The checkerboard variant of a variant token's first letter: "B" 3 (reversed
// and vertical), "R" 2 (reversed), "T" 1 (vertical), anything else 0; ASCII
// case ignored.
int MaskVariantForLetter(const char* token);

// Loads the mask set of a kind ("graphic\Mask\…": for the checkerboard only
// the variant's 21 images) when its first handle is -1. While effects are
// reduced nothing is loaded and the handles stay -1. Unknown kinds load
// nothing.
void LoadTransitionMaskSet(int kind, int variant);
