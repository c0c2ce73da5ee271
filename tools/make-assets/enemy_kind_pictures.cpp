// Placeholders of the ground kinds: their sprite sets under "graphic/N/",
// the third sample dungeon's boss title and the kinds' sound effects.
#include "catalogue.h"

#include <cstdio>
#include <string>

namespace {
using S = PictureStyle;

// Formats integers into a path through a fixed buffer; snprintf would cut a result of 128 bytes or
// more instead of overrunning it. Arguments that the pattern has no place for are ignored, so
// Name("graphic/N/lily%02d/", 2) gives "graphic/N/lily02/".
std::string Name(const char* pattern, int a, int b = 0, int c = 0) {
    char path[128];
    std::snprintf(path, sizeof path, pattern, a, b, c);
    return path;
}

void LilyPictures(Catalogue& c, int v) {
    const std::string folder = Name("graphic/N/lily%02d/", v);
    c.Picture(folder + "base_0000.png", 64, 32);
    for (int f = 0; f < 4; ++f) c.Picture(folder + Name("appear_%04d.png", f), 68, 72);
    for (int f = 0; f < 4; ++f) c.Picture(folder + Name("ben_%04d.png", f), 64, 64);
    for (int f = 0; f < 2; ++f) c.Picture(folder + Name("damage_%04d.png", f), 68, 72);
    // The first number is the outer index and the padded one the frame: hana_0_0000.png to
    // hana_3_0001.png, eight files.
    for (int d = 0; d < 4; ++d) {
        for (int f = 0; f < 2; ++f) c.Picture(folder + Name("hana_%d_%04d.png", d, f), 64, 64);
    }
    for (int f = 0; f < 14; ++f) c.Picture(folder + Name("kuki_%04d.png", f), 32, 64);
    for (int d = 0; d < 4; ++d) {
        for (int f = 0; f < 7; ++f) c.Picture(folder + Name("normal_%d_%04d.png", d, f), 64, 64);
    }
    for (int f = 0; f < 2; ++f) c.Picture(folder + Name("wait_%04d.png", f), 64, 64);
}

Register enemyKindPictures([](Catalogue& c) {
    for (int v = 0; v < 3; ++v) {
        for (int set = 0; set < 2; ++set) {
            for (int f = 0; f < 6; ++f) c.Picture(Name("graphic/N/nezume%02d/%d_%04d.png", v, set, f), 64, 64);
        }
    }
    // The last number is included, so 0, 6 stands for seven files.
    c.Numbered("graphic/N/force00/%04d.png", 0, 6, 64, 64);
    for (int v = 0; v < 3; ++v) {
        // The side is text and Name takes only integers, so the path is joined from three pieces,
        // for example "graphic/N/slime01/" + "b__" + "0008.png".
        for (const char* side : {"f__", "b__"}) {
            for (int f = 0; f < 9; ++f)
                c.Picture(Name("graphic/N/slime%02d/", v) + side + Name("%04d.png", f), 56, 56);
        }
    }
    c.Numbered("graphic/N/wallface00/%04d.png", 0, 1, 64, 64);
    // Name fills in only the folder number. The frame pattern is appended afterwards because
    // Numbered has to receive its "%04d" unfilled; inside Name's pattern it would become 0000.
    for (int v = 0; v < 6; ++v) c.Numbered(Name("graphic/N/kamen%02d/", v) + "%04d.png", 0, 6, 48, 48);
    for (int v = 0; v < 4; ++v) LilyPictures(c, v);
    for (int v = 0; v < 2; ++v) c.Numbered(Name("graphic/N/bat%02d/", v) + "%04d.png", 0, 8, 128, 128);
    c.Numbered("graphic/N/mash00/%04d.png", 0, 2, 64, 64);
    c.Picture("graphic/F_bosstitle/groundhall.png", 320, 48, S::Panel);
    for (const char* s : {"Nv01", "Njump01", "Nlilybreath", "Nlilydmg", "Nlilyshot", "Nlilybreak", "Nshotgun",
                          "Nshotgunbreak", "Nblockjump", "Nblockland", "Nbat_open", "Nbat_fall", "Nbat_sk",
                          "Nbat_arrest"})
        c.Sound(std::string("sound/se/") + s + ".ogg");
});
}  // namespace
