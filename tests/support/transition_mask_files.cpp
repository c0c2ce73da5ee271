/*
 * Draws each transition mask on an off-screen graph and saves it as a PNG.
 * WriteTransitionMaskFiles names the sets, WriteSet numbers their images, and WriteMask paints a
 * black band over white, as wide as TestMaskPassCount says, so pictures and the tests'
 * expectations share one rule.
 */
#include "support/transition_mask_files.h"

#include "kit/draw_shape.h"
#include "kit/draw_state.h"
#include "kit/draw_target.h"
#include "kit/frame.h"
#include "kit/graph.h"
#include "support/temp_folder.h"

#include <cstdio>
#include <filesystem>

namespace {
// direction: 0 left, 1 top, 2 right, 3 bottom.
void WriteMask(const std::string& file, int i, int last, int direction) {
    const int s = kTestMaskSize;
    const int g = CreateDrawableScreen(s, s, 0);
    FillGraphColor(g, 255, 255, 255);
    const int before = kit::CurrentTargetScreen();
    SetDrawTargetScreen(g);
    SetBlendMode(0, 255);
    // Image 1 of 12 has last = 11: offsets 0 to 3 satisfy offset * 11 < 40, so n = 4. Image 0
    // gives 0 and image 11 gives all 40.
    const int n = TestMaskPassCount(i, last);
    if (n > 0) {
        switch (direction) {
            case 0: DrawRectShape(0, 0, n, s, 0, 1); break;
            case 1: DrawRectShape(0, 0, s, n, 0, 1); break;
            case 2: DrawRectShape(s - n, 0, s, s, 0, 1); break;
            default: DrawRectShape(0, s - n, s, s, 0, 1); break;
        }
    }
    // The graph must stop being the draw target before it is saved and deleted.
    SetDrawTargetScreen(before);
    SaveGraphPng(g, file.c_str());
    DeleteGraphHandle(g);
}

void WriteSet(const std::string& folder, const char* pattern, int count, int direction) {
    for (int i = 0; i < count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, pattern, i);
        WriteMask(folder + "/" + name, i, count - 1, direction);
    }
}
}  // namespace

void WriteTransitionMaskFiles(const std::string& gameFolder) {
    const std::string folder = gameFolder + "/graphic/Mask";
    std::filesystem::create_directories(folder);
    WriteSet(folder, "square_%04d.png", 12, 0);
    WriteSet(folder, "circle_%04d.png", 10, 0);
    WriteSet(folder, "daia_%04d.png", 40, 0);
    WriteSet(folder, "scircle_%04d.png", 6, 0);
    for (int v = 0; v < 4; ++v) {
        char pattern[32];
        // The doubled percent survives this pass: v = 2 gives "check_2_%04d.png", which WriteSet
        // fills with the image number.
        std::snprintf(pattern, sizeof pattern, "check_%d_%%04d.png", v);
        WriteSet(folder, pattern, 21, v);
    }
}

const std::string& SharedTransitionMaskFolder() {
    // Both statics are set up once, on the first call; the folder lives until the program exits,
    // so the returned path stays usable across tests.
    static TempFolder folder;
    static const std::string root = [] {
        WriteTransitionMaskFiles(folder.str());
        return folder.str();
    }();
    return root;
}
