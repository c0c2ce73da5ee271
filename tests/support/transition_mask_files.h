// Transition mask sets for tests, written as the generator writes them:
// "graphic/Mask/…" under a game folder, image 0 all light (blocks) … the last
// all dark (passes). Image i of a set whose last image is N is dark where
// the pixel lies within the first i/N of the picture along its wipe: from the
// left for every set but the checkerboard, whose variants 0 … 3 wipe from
// the left, top, right and bottom.
#pragma once

#include <string>

constexpr int kTestMaskSize = 40;  // every test mask is 40 × 40

// Writes the five sets (152 PNG files) below `gameFolder`.
void WriteTransitionMaskFiles(const std::string& gameFolder);
// A game folder holding only the mask sets, written on the first call (the
// kit must run) and removed when the program ends.
const std::string& SharedTransitionMaskFolder();

// True when pixel `offset` (0 … size − 1, counted from the wipe's start) of
// image i of a set with last image N lets drawing pass.
inline bool TestMaskPasses(int i, int last, int offset, int size = kTestMaskSize) {
    return static_cast<long long>(offset) * last < static_cast<long long>(i) * size;
}
// How many pixels along the wipe pass in image i.
inline int TestMaskPassCount(int i, int last, int size = kTestMaskSize) {
    int n = 0;
    for (int o = 0; o < size; ++o) n += TestMaskPasses(i, last, o, size);
    return n;
}
