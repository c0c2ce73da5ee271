// The heroine's sprites (every file the step loaders walk, from the same
// layout), her defeat sound, and the music list's pieces that the shared
// sounds do not make.
#include "catalogue.h"

#include "core/player_sprite_layout.h"

#include <cstdio>
#include <string>

namespace {
using sprite_layout::SpriteEntry;

// One small labelled figure per file: "direction.frame" or the frame.
void AddSprite(Catalogue& c, int heroine, const SpriteEntry& e) {
    char file[32], label[16];
    if (e.fileNumber < 0) {
        std::snprintf(file, sizeof file, e.pattern, e.fileFrame);
        std::snprintf(label, sizeof label, "%d", e.fileFrame);
    } else {
        std::snprintf(file, sizeof file, e.pattern, e.fileNumber, e.fileFrame);
        std::snprintf(label, sizeof label, "%d.%d", e.fileNumber, e.fileFrame);
    }
    c.Picture("graphic/P/" + std::to_string(heroine) + "/" + file, 48, 64).label = label;
}

Register heroineSprites([](Catalogue& c) {
    for (int heroine = 0; heroine < 2; ++heroine) {
        for (int g = 0; g < sprite_layout::kSpriteGroupCount; ++g) {
            sprite_layout::ForEachSpriteEntry(heroine, static_cast<sprite_layout::SpriteGroup>(g),
                                              [&](const SpriteEntry& e) {
                                                  if (!e.isCopy) AddSprite(c, heroine, e);
                                                  return true;
                                              });
        }
    }
    sprite_layout::ForEachDefeatSpriteEntry([&](const SpriteEntry& e) {
        AddSprite(c, 1, e);
        return true;
    });
    c.Sound("sound/se/Nplayerko.ogg", 0.8);
    // The sample music list's piece that plays once.
    c.Sound("bgm/fanfare01.ogg", 1.5, true);
});
}  // namespace
