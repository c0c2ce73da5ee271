// The floor set and the enemy kinds' images, filled on first use by their
// users and emptied whenever a floor is torn down; and the release of all.
#include "core/graphic_tables.h"
#include "core/loading_view.h"
#include "core/player_sprites.h"
#include "core/sound_loading.h"
#include "core/transition_masks.h"
#include "kit/font.h"
#include "kit/graph.h"
#include "kit/mask.h"
#include "kit/soft_image.h"

#include <algorithm>
#include <iterator>
#include <span>

int MapChipImages[kMapChipCount];
uint8_t MapChipIsPng[kMapChipCount];
int CampBackgroundGraph;
uint8_t CampBackgroundFlag;
int FloorPieceImages[kFloorPieceCount];
int HyperModeImages[2];
int HyperInfinityImage;
int CutinImage;
int CutinWImage;
int ForestLightImages[2];
int MarineFishImages[3];
int MarineBubbleImage;
int MarineMermaidImages[8];
int BossTitleImage;
int NeedGatyaImages[2];
int SeedballImage;
int BananaImage;
int CakeImage;
int MissileImages[2][5];
int MkbsImages[2];
int BirdImages[2];
int SoulImage;
int YouseiImages[10];
int FloorLoaderCounters[2];

int NezumeImages[3][12];
int ForceImages[7];
int SlimeImages[3][2][9];
int BlockImages[2];
int KamenImages[6][7];
int LilyImages[4][63];
int GhostImages[31];
int BatImages[2][9];
int MashImages[3];
int WitchImages[2][29];
int WindyImages[20];
int SharkImages[2][17];
int StarImages[10];
int UniImages[5];
int KaiImages[25];
int BaketsuImages[113];
int AlraImages[59];
int GaiaImages[36];
GaiaImageSet GaiaImageTable[kGaiaVariantCount];
// Another name for the last of the 36 entries, so the needle is also filled and emptied with
// GaiaImages through EnemyTables.
int& GaiaNeedleGraph = GaiaImages[35];
// 4 + 8 + 2 + 4 + 1 + 8 + 8 = 35 ints. Handles walks the struct as a flat run, so padding or a
// member that is not a handle would be overwritten with -1. A new member must change this number.
static_assert(sizeof(GaiaImageSet) == 35 * sizeof(int));

namespace {
// A run of handles of one table, however many dimensions it has.
template <class T>
std::span<int> Handles(T& table) {
    // SlimeImages, 3 × 2 × 9, gives 54 handles and a single int gives one. The table may consist
    // of ints only, which is why the byte table MapChipIsPng is not listed below.
    return {reinterpret_cast<int*>(&table), sizeof table / sizeof(int)};
}

// The floor set's picture tables in their order (the map chips first).
std::span<int> FloorTables[] = {
    Handles(MapChipImages),     Handles(CampBackgroundGraph),   Handles(FloorPieceImages),
    Handles(HyperModeImages),   Handles(HyperInfinityImage), Handles(CutinImage),
    Handles(CutinWImage),       Handles(ForestLightImages), Handles(MarineFishImages),
    Handles(MarineBubbleImage), Handles(MarineMermaidImages), Handles(BossTitleImage),
    Handles(NeedGatyaImages),   Handles(SeedballImage),     Handles(BananaImage),
    Handles(CakeImage),         Handles(MissileImages),     Handles(MkbsImages),
    Handles(BirdImages),        Handles(SoulImage),         Handles(YouseiImages),
};

// The enemy kinds' blocks in the order they are emptied.
std::span<int> EnemyTables[] = {
    Handles(NezumeImages), Handles(ForceImages), Handles(SlimeImages), Handles(BlockImages),
    Handles(KamenImages),  Handles(LilyImages),  Handles(GhostImages), Handles(BatImages),
    Handles(MashImages),   Handles(WitchImages), Handles(WindyImages), Handles(SharkImages),
    Handles(StarImages),   Handles(UniImages),   Handles(KaiImages),   Handles(BaketsuImages),
    Handles(AlraImages),   Handles(GaiaImages),
};

void DeleteAll(std::span<int> handles) {
    for (int& h : handles) DeleteGraphEntry(h);
}

// The object must be defined below FloorTables and EnemyTables: initializers within one file run
// in order of definition, and the spans have to exist before they are walked.
struct StartEmpty {
    StartEmpty() {
        for (auto t : FloorTables) std::fill(t.begin(), t.end(), -1);
        for (auto t : EnemyTables) std::fill(t.begin(), t.end(), -1);
        // 40 variants of 35 handles, 1400 entries, which EnemyTables does not contain.
        std::ranges::fill(Handles(GaiaImageTable), -1);
    }
} startEmpty;
}  // namespace

void ReleaseFloorGraphics() {
    for (auto t : FloorTables) {
        DeleteAll(t);
        // The start address tells which table was just emptied, so the flags that describe its
        // pictures are reset along with it.
        if (t.data() == MapChipImages) std::fill(std::begin(MapChipIsPng), std::end(MapChipIsPng), 0);
        if (t.data() == &CampBackgroundGraph) CampBackgroundFlag = 0;
    }
    // These are counters, not handles, so they go back to 0 and stay out of FloorTables.
    FloorLoaderCounters[0] = FloorLoaderCounters[1] = 0;
    ReleaseTransitionMasks();
}

void ReleaseGaiaImages() {
    DeleteAll(Handles(GaiaImageTable));
    // The other 35 entries of GaiaImages are left alone when this is called by itself.
    DeleteGraphEntry(GaiaNeedleGraph);
}

void ReleaseEnemyImages() {
    for (auto t : EnemyTables) DeleteAll(t);
    ReleaseGaiaImages();
}

void ReleaseAllResources() {
    // The kit drops its graphics first; the calls further down then bring the tables back to -1.
    DeleteAllGraphs(0);
    ResetAllFonts();
    DeleteAllMaskHandles();
    DeleteAllSoftImages();
    EndMaskScreen();
    ResetBookImageHandles();
    ReleaseFloorGraphics();
    ReleaseEnemyImages();
    ResetPlayerSpriteHandles();
    MaskScreenUsers = 0;
    // The effect pictures went with DeleteAllGraphs, so the next LoadEffectGraphics has to load
    // the set again.
    EffectGraphicsLoaded = 0;
    ReleaseAllSounds();
}
