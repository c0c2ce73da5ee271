// The loading views' pictures and masks under "graphic\O_load\": the title's
// ring and figure, the prologue's backdrop, heroines and wipe masks, the
// farewell screen's disc, portraits and caption, and the opening's caption.
#include "catalogue.h"

#include <cstdio>
#include <string>

namespace {
using S = PictureStyle;
const std::string kFolder = "graphic/O_load/";

void TitleView(Catalogue& c) {
    c.Picture(kFolder + "0_circle.jpg", 150, 150, S::Sprite);
    // Frames 0 … 2 the running figure, 3 and 4 the finished one.
    c.Numbered(kFolder + "0_%04d.jpg", 0, 4, 44, 44, S::Sprite);
    c.Picture(kFolder + "0_nl.jpg", 120, 16, S::Panel);
}

void PrologueView(Catalogue& c) {
    c.Picture(kFolder + "1_bg.jpg", 160, 480, S::Backdrop);
    c.Numbered(kFolder + "1_mor_%d.png", 0, 2, 64, 80, S::Sprite);
    c.Numbered(kFolder + "1_kei_%d.png", 0, 2, 64, 80, S::Sprite);
    c.Picture(kFolder + "1_upb.png", 48, 50, S::Sprite);
    c.Numbered(kFolder + "1_foot%d.png", 0, 1, 24, 16, S::Sprite);
    // The wipe's tiles step 84 pixels; mask k blocks a growing share, from
    // 0000 all dark (passing) to 0010 all light.
    for (int k = 0; k <= 10; ++k) {
        char path[64];
        std::snprintf(path, sizeof path, "1_mask_%04d.png", k);
        auto& mask = c.Picture(kFolder + path, 84, 84, S::Mask);
        mask.maskShape = MaskShape::Disc;
        mask.maskStep = 10 - k;
        mask.maskSteps = 11;
    }
}

void LeavingView(Catalogue& c) {
    c.Picture(kFolder + "3_circle.png", 222, 222, S::Sprite);
    for (int h = 0; h < 2; ++h) {
        const std::string n = std::to_string(h);
        c.Picture(kFolder + "3_character" + n + "_0.jpg", 222, 343, S::Backdrop);
        c.Picture(kFolder + "3_character" + n + "_1.png", 222, 343, S::Sprite);
    }
    c.Picture(kFolder + "3_goodbye.png", 100, 24, S::Panel);
    // A dark (passing) disc of radius 111 on light: the disc shape reaches
    // the picture's edge at 1/√2 of its growth.
    auto& disc = c.Picture(kFolder + "3_circlemask.png", 222, 222, S::Mask);
    disc.maskShape = MaskShape::Disc;
    disc.maskStep = 7071;
    disc.maskSteps = 10001;
}

Register loadingViews([](Catalogue& c) {
    TitleView(c);
    PrologueView(c);
    LeavingView(c);
    c.Picture(kFolder + "4_lets.png", 218, 62, S::Panel);
});
}  // namespace
