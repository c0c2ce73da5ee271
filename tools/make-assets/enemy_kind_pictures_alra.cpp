// Placeholders of the Kai and the Alra group: their sprite sets under
// "graphic/N/", the Alra hall's boss title, and the group's sounds and
// voices.
#include "catalogue.h"

#include <cstdio>
#include <string>

namespace {
using S = PictureStyle;

// Fills at most two integers into the pattern; a pattern with one place ignores b. The 128-byte
// buffer bounds the result, and a longer path would be cut.
std::string Name(const char* pattern, int a, int b = 0) {
    char path[128];
    std::snprintf(path, sizeof path, pattern, a, b);
    return path;
}

void KaiPictures(Catalogue& c) {
    const std::string k = "graphic/N/kai00/";
    c.Picture(k + "base.png", 64, 104);
    c.Numbered(k + "foot_%04d.png", 0, 3, 64, 20);
    // Twenty files, 0_0000.png to 3_0004.png, with the outer index first in the name.
    for (int d = 0; d < 4; ++d) {
        for (int j = 0; j < 5; ++j) c.Picture(k + Name("%d_%04d.png", d, j), 64, 64);
    }
}

void AlraPictures(Catalogue& c) {
    const std::string a = "graphic/N/alra00/";
    // Here v is part of the file name and not of the folder, so both values share "alra00". Each
    // pass adds 2 + 3 + 4 = 9 pictures.
    for (int v = 0; v < 2; ++v) {
        for (int j = 0; j < 2; ++j) c.Picture(a + Name("man_n_%d_%04d.png", v, j), 64, 64);
        for (int j = 0; j < 3; ++j) c.Picture(a + Name("man_a_%d_%04d.png", v, j), 64, 64);
        for (int j = 0; j < 4; ++j) c.Picture(a + Name("mouth_%d_%04d.png", v, j), 64, 64);
    }
    c.Numbered(a + "man_c_%04d.png", 0, 1, 64, 64);
    c.Numbered(a + "man_ini_%04d.png", 0, 3, 64, 64);
    c.Numbered(a + "man_death_%04d.png", 0, 1, 64, 64);
    c.Numbered(a + "flower1_%04d.png", 0, 1, 96, 64);
    c.Numbered(a + "flower0_%04d.png", 0, 2, 128, 128);
    // These pictures are listed singly because their sizes differ within a series, while Numbered
    // gives one size to its whole run.
    c.Picture(a + "leaf_0000.png", 128, 32);
    c.Picture(a + "leaf_0001.png", 225, 104);
    c.Picture(a + "leaf_0002.png", 128, 128);
    c.Picture(a + "neck.png", 48, 48);
    c.Picture(a + "flo_opn_0000.png", 81, 149);
    c.Picture(a + "flo_opn_0001.png", 130, 214);
    c.Picture(a + "flo_cls_0000.png", 57, 142);
    c.Picture(a + "flo_cls_0001.png", 42, 106);
    c.Picture(a + "flo_cls_0002.png", 119, 186);
    c.Picture(a + "flo_cls_0003.png", 196, 143);
    c.Picture(a + "seed.png", 32, 32);
    c.Numbered(a + "root_%04d.png", 0, 3, 48, 52);
    c.Picture(a + "spear.png", 32, 54);
    // Heights of stem_0000 to stem_0004, all 16 wide; m = 2 gives 16 × 89. The loop below must
    // keep to the array's five entries.
    const int thrust[5] = {27, 53, 89, 108, 128};
    for (int m = 0; m < 5; ++m) c.Picture(a + Name("stem_%04d.png", m), 16, thrust[m]);
    // Continues the same numbering with another size: seven files, 5 to 11. The start has to
    // follow the loop's last index, or a number would be listed twice or left out.
    c.Numbered(a + "stem_%04d.png", 5, 11, 63, 115);
}

Register alraKaiPictures([](Catalogue& c) {
    KaiPictures(c);
    AlraPictures(c);
    c.Picture("graphic/F_bosstitle/alrahall.png", 320, 48, S::Panel);
    // "Nbomb_alrashot" comes with the casters' placeholders.
    for (const char* s : {"Nalra_charge", "Nalra_openstem", "Nalra_bleath", "Nalra_open", "Nalra_close",
                          "Nalra_leaf0", "Nalra_leaf1", "Nalra_hitspear", "Nalra_eat0", "Nalra_eat_burn"})
        c.Sound(std::string("sound/se/") + s + ".ogg");
    // The second argument is the length in seconds, given here because this sound is not to take
    // the default length used for the list above.
    c.Sound("sound/se/Nalra_eat1.ogg", 1.0);
    // Eight voices, au0000.ogg to au0007.ogg. WriteSound derives the pitch from the path, so no
    // pitch is given.
    for (int n = 0; n < 8; ++n) c.Sound(Name("sound/vo/N/au%04d.ogg", n), 0.8);
});
}  // namespace
