// Placeholders of the Gaia family: the head, chest, ball, needle and the two
// wing sheets of variants 00 and 01, the family's sounds and its boss title.
#include "canvas.h"
#include "catalogue.h"

#include <cstdio>
#include <string>

namespace {
using S = PictureStyle;

std::string Name(const char* pattern, int a, int b = 0) {
    char path[128];
    std::snprintf(path, sizeof path, pattern, a, b);
    return path;
}

// A wing sheet: eight strips side by side, each framed and numbered.
void WingSheet(Catalogue& c, const std::string& path, int stripW, int stripH) {
    PictureSpec& p = c.Picture(path, stripW * 8, stripH, S::Panel);
    p.paint = [path, stripW, stripH](Canvas& canvas) {
        const Rgba base = ColourFor(path);
        for (int i = 0; i < 8; ++i) {
            const double t = 0.5 + 0.5 * i / 7.0;
            const Rgba fill{static_cast<uint8_t>(base.r * t), static_cast<uint8_t>(base.g * t),
                            static_cast<uint8_t>(base.b * t), 255};
            canvas.FillRect(i * stripW, 0, stripW, stripH, fill);
            canvas.Frame(i * stripW, 0, stripW, stripH, {255, 255, 255, 255});
            canvas.Text(i * stripW + stripW / 2 - 5, stripH / 2 - 7, std::to_string(i), 2, {0, 0, 0, 255});
        }
    };
}

void Variant(Catalogue& c, int v) {
    const std::string folder = Name("graphic/N/gaia%02d/", v);
    for (int d = 0; d < 4; ++d) c.Picture(folder + Name("head_%d_%04d.png", d), 128, 128);
    for (int d = 0; d < 4; ++d) {
        for (int f = 0; f < 2; ++f) c.Picture(folder + Name("head_s_%d__%04d.png", d, f), 128, 128);
    }
    for (int f = 0; f < 2; ++f) c.Picture(folder + Name("head_otkb__%04d.png", f), 128, 128);
    for (int d = 0; d < 4; ++d) c.Picture(folder + Name("chest__%04d.png", d), 128, 128);
    c.Picture(folder + "ball__0000.png", 64, 64);
    c.Picture(folder + "needle.png", 24, 48);
    WingSheet(c, folder + "wing__0000.jpg", 42, 132);
    WingSheet(c, folder + "wing__0001.jpg", 28, 70);
}

Register gaiaAssets([](Catalogue& c) {
    for (int v = 0; v < 2; ++v) Variant(c, v);
    c.Picture("graphic/F_bosstitle/gaiahall.png", 320, 48, S::Panel);
    // "Nblockland" comes with the block's placeholders, "Nalra_close" and
    // "Nalra_hitspear" with the Alra's.
    for (const char* s : {"bubble01", "Ngaiaact", "Ngaianeedle", "Ngaialaser", "Ngaialasershot",
                          "Ngaiascream_0", "Ngaiascream_1", "Ngaiascream_2", "Ngaiascream_3"})
        c.Sound(std::string("sound/se/") + s + ".ogg");
});
}  // namespace
