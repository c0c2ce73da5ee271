// Stand-in pictures for the map-effect tables, made in memory: a soft disc
// in a colour of its own for each table, so that drawn effects show where
// each picture went. Shared by the effect tests and the benchmark.
#pragma once

#include "core/graphic_tables.h"
#include "kit/graph.h"
#include "kit/graph_store.h"
#include "kit/surface.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace effect_pictures {

// A w × h disc fading to transparency at its rim.
inline int MakeDisc(int w, int h, int r, int g, int b) {
    auto surface = std::make_shared<KitSurface>(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
            const double d = std::sqrt(dx * dx + dy * dy);
            const double k = d >= 1.0 ? 0.0 : 1.0 - d;
            const auto a = static_cast<uint32_t>(255 * k);
            surface->pixels[y * w + x] = a << 24 | static_cast<uint32_t>(r * k) << 16 |
                                         static_cast<uint32_t>(g * k) << 8 | static_cast<uint32_t>(b * k);
        }
    }
    return kit::detail::AddWholeGraph(surface, true, false);
}

struct Table {
    int* handles;
    int count;
};

template <int N>
Table Of(int (&t)[N]) {
    return {t, N};
}
inline Table Of(int& t) { return {&t, 1}; }
template <int N, int M>
Table Of(int (&t)[N][M]) {
    return {&t[0][0], N * M};
}

inline std::vector<Table> Tables() {
    return {Of(LightballImages), Of(ShockwaveImages), Of(StardustImages), Of(BomblImages), Of(SbombImages),
            Of(FireballImage), Of(MeteorImage), Of(VorelImages), Of(ThunderImages), Of(SmthunderImages),
            Of(LumpImages), Of(IceflowerImages), Of(FirecolumnImages), Of(CrackImages), Of(DarkmistImages),
            Of(DeathImages), Of(SlashImages), Of(WarningImages), Of(CdFireImages), Of(PowerorbImages),
            Of(RedArrowDownImage), Of(StatusMarkImages), Of(StatusEndImages), Of(EnemyMagicImage),
            Of(PoisonmistImage), Of(MagicCircle1Images), Of(MagicCircle2Images), Of(MagicCircle3Images),
            Of(ShadowImage), Of(BulletSttImages), Of(SmokemImages), Of(SmallstarImage), Of(LasershotImage),
            Of(WorpCircleImages), Of(ItemIcons), Of(CakeImage), Of(MissileImages), Of(MkbsImages), Of(BirdImages),
            Of(SoulImage), Of(YouseiImages), Of(BananaImage), Of(SeedballImage), Of(GhostImages),
            Of(BaketsuImages), Of(AlraImages), Of(StarImages), Of(GaiaImages)};
}

// Gives every table stand-in pictures (one picture per table, shared by
// its entries).
inline void Fill() {
    int k = 0;
    for (const Table& t : Tables()) {
        ++k;
        const int handle = MakeDisc(32, 32, 80 + (k * 53) % 176, 80 + (k * 97) % 176, 80 + (k * 151) % 176);
        for (int i = 0; i < t.count; ++i) t.handles[i] = handle;
    }
}

// Deletes the stand-ins and leaves every table empty (−1).
inline void Clear() {
    for (const Table& t : Tables()) {
        if (t.handles[0] != -1) DeleteGraphHandle(t.handles[0]);
        for (int i = 0; i < t.count; ++i) t.handles[i] = -1;
    }
}

}  // namespace effect_pictures
