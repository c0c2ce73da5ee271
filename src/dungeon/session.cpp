/*
 * Sets up and tears down the state of one dungeon dive and holds globals the play loop shares. The
 * constructor makes the heroine and resets the counters; the sight ranges stay zero until a
 * darkness level is applied, as ResetFloorState does. ReleaseFloorResources serves both the floor
 * jumps and the destructor, which leaves the depth in CurrentDungeon and the heroine's last state
 * in GameFloor.
 */
#include "dungeon/session.h"

#include "characters/char_state.h"
#include "characters/mg_table.h"
#include "characters/player_stats.h"
#include "core/bgm.h"
#include "core/game_state.h"
#include "core/gear_ring.h"
#include "core/graphic_tables.h"
#include "core/player_sprites.h"
#include "core/sound_loading.h"
#include "dungeon/dungeon_info.h"
#include "dungeon/field_view.h"
#include "dungeon/loading_views.h"
#include "dungeon/map_effects.h"
#include "items/item_table.h"
#include "kit/font.h"
#include "kit/frame.h"

#include <new>

DungeonSession* CurrentSession = nullptr;
uint32_t PlayerMarkerColours[2] = {};
int DungeonFrameCounter = -100;
int16_t FloorReached = 0;

namespace {
struct DarknessRanges {
    int level;
    int ranges[4];
};
// The four ranges are, in order, the reach of RevealAreaOnMiniMap, the spread limit and the
// restart ring of UpdateRoomCellsNear, and the heroine's infl. StepLights takes one level off per
// burning light, down to -1.
constexpr DarknessRanges kDarknessTable[] = {
    {-1, {16, 20, 12, 15}},
    {0, {8, 10, 5, 6}},
    {1, {6, 8, 4, 5}},
    {2, {3, 4, 3, 3}},
};
}  // namespace

DungeonSession::DungeonSession() {
    ClearCellLists();
    // The MAP is its own provider identity; its script reader starts closed.
    GFC[23] = 0;
    bossAlive = 0;
    Player* heroine = new (std::nothrow) Player();
    if (heroine) {
        heroine->id = 0;
        heroine->stats = &PlayerStatBlock;
    }
    characters[0] = heroine;
    player = heroine;
    itembox_ring_rare_max = static_cast<uint8_t>(MaxItemRank);
    itembox_material_rare_max = static_cast<uint8_t>(MaxItemRank);
    // With GameFloor above 0, a negative count makes PlayUpdate enter the floor before it plays a
    // frame.
    DungeonFrameCounter = -100;
    SetupFieldView();
    MoneyShown = 0;
    DungeonMoney = 0;
    FadeOutAllBgm();
    ResetBgmRequestState(true);
    PlayerMarkerColours[0] = PackColor(240, 240, 100);
    PlayerMarkerColours[1] = PackColor(0, 0, 0);
    DungeonMoney = 0;
    PlayFrame = 0;
    GearTurn = 0;
    campMenu = nullptr;
    storeStock = nullptr;
}

DungeonSession::~DungeonSession() {
    // The depth is saved first because the next line overwrites GameFloor with the heroine's
    // state.
    CurrentDungeon.depth = static_cast<int16_t>(GameFloor);
    if (player) GameFloor = player->state;
    CollectFloorItemList(this);
    ReleaseFloorResources();
    if (NOWCHARACTER != 0) ReleasePlayerDamageSprites(NOWCHARACTER);
    ResetCharacters(false);
    // The player pointer names this same object, so it is deleted once and both pointers are
    // cleared.
    delete characters[0];
    characters[0] = nullptr;
    player = nullptr;
    FreeEnemyDbCache(this);
    delete[] storeStock;
    storeStock = nullptr;
    map.CloseMapfScript();
    // A floor loading view still fading in must not draw a field that is gone.
    ForgetFloorViewSession(this);
    if (CurrentSession == this) CurrentSession = nullptr;
}

void DungeonSession::ResetFloorState() {
    ResetMapForFloor(map, this);
    ClearMapEffects(this, false);
    ClearTextEffects(this);
    ResetEnemyState(this);
    ClearMgTable(this);
    RecalcPlayerStats(PlayerStatBlock, this, true);
    darkness = 0;
    ApplyDarknessLevel(0);
    wall_height = 1.0;
    floor_mirror = 0;
    next_is_worp = 0;
    under_wall_height[0] = under_wall_height[1] = 0.0;
    hole_floor = 0;
    no_hit_wall = 0;
    sroom_norest = 0;
    map.mapalready = 0;
    bgmPending = 0;
    bossAlive = 0;
    next_is_floor = 1;
    floor20anim = 14;
}

void DungeonSession::ApplyDarknessLevel(DungeonSession* session, int level) {
    if (session) {
        for (const DarknessRanges& row : kDarknessTable) {
            if (row.level != level) continue;
            for (int i = 0; i < 4; ++i) session->sightRanges[i] = row.ranges[i];
        }
    }
    const int v = session ? session->sightRanges[3] : 6;
    PlayerStatBlock.infl = v;
    PlayerStatBlock.infl2 = v * 1.35;
    // The division v / 6 is an integer one: 5 gives 1.25, 6 gives 2.45 and 15 gives 3.65.
    PlayerStatBlock.inflangledev = (v / 6) * 1.2 + 1.25;
}

void DungeonSession::ReleaseFloorResources() {
    // A handle of -1 means no font, so a second release skips the delete.
    if (floorNameFont != -1) DeleteFontHandle(floorNameFont);
    floorNameFont = -1;
    ReleaseEnemyImages();
    ReleaseFloorGraphics();
    ReleaseSoundTable();
    UnregisterEvalListener(&map);
}
