// The pictures and sounds the sample floors name: the tile sets (eleven
// extension-less images each, some PNG and some JPEG), the hole frames,
// the footstep sounds and the boss titles.
#include "catalogue.h"

#include <cstdio>
#include <string>

namespace {
using S = PictureStyle;

// Images 4, 6, 7 and 10 of a tile set are PNG, the others JPEG; image 7 sets
// the tile size (64 wide: 32 half-wide; 83 high: 64 after its 19-pixel rim).
void TileSet(Catalogue& c, const std::string& name) {
    for (int i = 0; i <= 10; ++i) {
        char path[96];
        std::snprintf(path, sizeof path, "graphic/M_piece/%s/%04d", name.c_str(), i);
        const bool png = i == 4 || i == 6 || i == 7 || i == 10;
        auto& p = c.Picture(path, 64, i == 7 ? 83 : 64, png ? S::Sprite : S::Backdrop);
        p.jpeg = !png;
        p.label = name + std::to_string(i);
    }
}

Register floors([](Catalogue& c) {
    for (const char* set : {"stone", "moss"}) TileSet(c, set);
    c.Numbered("graphic/F_hole/moss%02d.png", 0, 3, 64, 64);
    for (int n = 0; n <= 2; ++n)
        for (int i = 0; i < 4; ++i) c.Sound("sound/se/piece/foot" + std::to_string(n) + std::to_string(i) + ".ogg", 0.1);
    c.Picture("graphic/F_bosstitle/guardian.png", 320, 48, S::Panel);
});
}  // namespace
