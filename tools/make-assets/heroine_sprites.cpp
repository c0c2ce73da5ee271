// The heroine's sprites (every file the step loaders walk, from the same
// layout), her defeat sound, and the music list's pieces that the shared
// sounds do not make.
#include "canvas.h"
#include "catalogue.h"

#include "core/player_sprite_layout.h"

#include <cstdio>
#include <string>

namespace {
using sprite_layout::SpriteEntry;

// A figure that is not mirror-symmetric (head to the left, an arm and a flag
// to the right) with a small cross at the rotation centre (45, 74), so that
// mirroring, turning and the reflection show in captures.
void PaintFigure(Canvas& p, Rgba body, const std::string& label) {
    const Rgba dark{30, 20, 40, 255}, light{250, 240, 220, 255};
    p.FillEllipse(22, 44, 46, 70, body);          // body
    p.FillEllipse(18, 10, 34, 34, light);         // head, left of centre
    p.FillRect(62, 50, 24, 8, body);              // arm to the right
    p.FillRect(80, 30, 4, 28, dark);              // flag pole
    p.FillRect(84, 30, 6, 10, {240, 60, 60, 255});
    p.FillRect(30, 112, 10, 16, dark);            // one long leg
    p.FillRect(52, 112, 10, 8, dark);             // one short leg
    p.Text(26, 20, label.substr(0, 4), 1, dark);
    p.FillRect(40, 74, 11, 1, dark);              // the rotation centre
    p.FillRect(45, 69, 1, 11, dark);
}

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
    const Rgba body = ColourFor(std::string(file) + std::to_string(heroine));
    c.Picture("graphic/P/" + std::to_string(heroine) + "/" + file, 90, 128).paint = [body, text = std::string(label)](
                                                                                      Canvas& p) {
        PaintFigure(p, body, text);
    };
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
