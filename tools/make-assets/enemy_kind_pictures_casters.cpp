// Placeholders of the casters and fliers (witch and rod, windy, Shark, Star,
// Uni): their sprite sets under "graphic/N/", the fourth sample dungeon's
// boss title, the witch's voices and the kinds' sound effects.
#include "catalogue.h"

#include <cstdio>
#include <string>

namespace {
using S = PictureStyle;

// Builds a path from a pattern and up to two integers, cut at 127 characters. Text parts cannot go
// through it and are joined with + by the callers.
std::string Name(const char* pattern, int a, int b = 0) {
    char path[128];
    std::snprintf(path, sizeof path, pattern, a, b);
    return path;
}

// Adds one variant's 29 files: 4 hats, 3 × 6 views, 2 × 3 damage frames and the rod.
void WitchPictures(Catalogue& c, int v) {
    const std::string folder = Name("graphic/N/witch%02d/", v);
    c.Numbered(folder + "hat_%04d.png", 0, 3, 64, 64);
    // Two steps: Name turns "w%d_" into "w2_", then the unfilled "%04d.png" is appended for
    // Numbered to count through.
    for (int view = 0; view < 3; ++view) c.Numbered(folder + Name("w%d_", view) + "%04d.png", 0, 5, 64, 64);
    for (int view = 0; view < 2; ++view) c.Numbered(folder + Name("dmg%d_", view) + "%04d.png", 0, 2, 64, 64);
    c.Picture(folder + "rod_0000.png", 72, 64);
}

Register casterPictures([](Catalogue& c) {
    for (int v = 0; v < 2; ++v) WitchPictures(c, v);
    c.Picture("graphic/N/windy00/body__0000.png", 128, 128);
    c.Numbered("graphic/N/windy00/hand__%04d.png", 0, 6, 128, 128);
    c.Numbered("graphic/N/windy00/lhand__%04d.png", 0, 6, 128, 128);
    c.Numbered("graphic/N/windy00/tail__%04d.png", 0, 3, 128, 128);
    c.Picture("graphic/N/windy00/dmg__0000.png", 128, 128);
    for (int v = 0; v < 2; ++v) {
        c.Numbered(Name("graphic/N/shark%02d/", v) + "%04d.png", 0, 14, 128, 64);
        // Shares the folder with the frames above; the "dmg__" prefix keeps its 0000 and 0001 from
        // naming the same files.
        c.Numbered(Name("graphic/N/shark%02d/", v) + "dmg__%04d.png", 0, 1, 128, 64);
    }
    c.Numbered("graphic/N/star00/%04d.png", 0, 2, 48, 48);
    c.Picture("graphic/N/star00/dmg.png", 48, 48);
    c.Numbered("graphic/N/star00/rot__%04d.png", 0, 1, 48, 48);
    // The .jpg ending makes WritePicture use an opaque canvas, unlike the PNG frames in the same
    // folder.
    c.Numbered("graphic/N/star00/blt_%04d.jpg", 0, 3, 32, 32);
    c.Numbered("graphic/N/uni00/%04d.png", 0, 4, 48, 48);
    c.Picture("graphic/F_bosstitle/witchhall.png", 320, 48, S::Panel);
    // Each count is a number of files counted from 0, so {"witch_mag", 7} gives witch_mag0.ogg to
    // witch_mag6.ogg. The five rows make 16 voices. Their numbers are not padded, hence
    // std::to_string and not a "%04d" pattern.
    const struct {
        const char* name;
        int count;
    } voices[] = {{"witch_laugh", 2}, {"witch_mag", 7}, {"witch_dmg", 3}, {"witch_rev", 2}, {"witch_dead", 2}};
    for (const auto& g : voices) {
        for (int i = 0; i < g.count; ++i) c.Sound("sound/vo/N/" + std::string(g.name) + std::to_string(i) + ".ogg");
    }
    // "Nbomb_alrashot" has to stay in this list, because the Alra group's list leaves it out and
    // relies on it.
    for (const char* s : {"witchmove", "witchappear", "witchweaponappear", "NwindyLaserShot", "Nshark_vo",
                          "Nshark_tooth", "Nbomb_alrashot", "Nstar_fall"})
        c.Sound(std::string("sound/se/") + s + ".ogg");
});
}  // namespace
