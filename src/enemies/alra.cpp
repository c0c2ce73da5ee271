// The Alra's data, its set-up with its roots and lilies, and the quad
// header its drawing resets.
#include "enemies/alra.h"

#include "characters/status_draw.h"
#include "core/angle.h"
#include "core/game_state.h"
#include "core/loading_view.h"
#include "core/random.h"
#include "core/sound_objects.h"
#include "dungeon/map_effects.h"

#include <cstdio>
#include <new>

namespace {
// Loads the Alra's images, sounds and voices and sets up the boss with its parts. The EDB_Alra
// constructor fills the shared tables and fixes how many roots and lilies belong to the group.
// SpawnSetup then resets the body's state, allocates that many links and has SpawnParts fill them.
// The counts must therefore be set before an Alra is spawned, and the links must exist before the
// parts.
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;
constexpr int kPartTries = 100;
constexpr int kLilyId = 220;
constexpr int kThunderLilyId = 222;
constexpr int kSixLiliesArea = 80;
// Where the six lilies of dungeon 80 stand, in cells from the Alra.
constexpr double kLilySpots[6][2] = {{-5, 3}, {-5, 6}, {-2, 8}, {5, 3}, {5, 6}, {2, 8}};

void LoadVoices(LOADDRAWER* progress) {
    char name[64];
    for (int n = 0; n < 8; ++n) {
        const int entry = kAlraVoice0 + n;
        // Only empty entries are loaded, so a voice already in the table is reused. The progress
        // step is taken either way, which keeps the number of steps at eight.
        if (!SoundObjectTable[entry]) {
            std::snprintf(name, sizeof name, "N\\au%04d", n);
            SoundObjectTable[entry] = new (std::nothrow) StActiveSound("sound\\vo\\", name, &VoiceVolume);
        }
        if (progress) progress->Step();
    }
}
}  // namespace

// n is not checked: it must be 0-7, since the entry after voice 7 (80) is already kAlraEat0Sound
// (81). A voice that failed to load is passed over.
void RequestAlraVoice(int n, double x) {
    StSound* group[1] = {SoundObjectTable[kAlraVoice0 + n]};
    if (group[0]) RequestPooledSoundPtr(group, 1, static_cast<int>(x));
}

EDB_Alra::EDB_Alra(int id, LOADDRAWER* progress) : EnemyDB(id) {
    LoadEnemyFile(id);
    if (id % 40 == 0) {
        // The image blocks must fit together: this one holds 4 + 2 + 6 + 4 + 2 + 2 + 3 = 23
        // images, the block at 23 holds 12 and ends at kAlraRootImage (35), and the one at 52
        // holds 6 and ends at the seed's entry 58.
        LoadKindImages(AlraImages, 0,
                       {{"N\\alra%02d\\man_n_%d_%04d.png", 2, 2},
                        {"N\\alra%02d\\man_c_%04d.png", 0, 2},
                        {"N\\alra%02d\\man_a_%d_%04d.png", 2, 3},
                        {"N\\alra%02d\\man_ini_%04d.png", 0, 4},
                        {"N\\alra%02d\\man_death_%04d.png", 0, 2},
                        {"N\\alra%02d\\flower1_%04d.png", 0, 2},
                        {"N\\alra%02d\\flower0_%04d.png", 0, 3}},
                       progress);
        LoadKindImages(AlraImages + 52, 0,
                       {{"N\\alra%02d\\flo_opn_%04d.png", 0, 2}, {"N\\alra%02d\\flo_cls_%04d.png", 0, 4}},
                       progress);
        LoadKindImages(AlraImages + 23, 0,
                       {{"N\\alra%02d\\leaf_%04d.png", 0, 3},
                        {"N\\alra%02d\\mouth_%d_%04d.png", 2, 4},
                        {"N\\alra%02d\\neck.png", 0, 1}},
                       progress);
        LoadKindImages(&AlraSeedImage, 0, {{"N\\alra%02d\\seed.png", 0, 1}}, progress);
    }
    LoadKindSounds({{kAlraChargeSound, "Nalra_charge"},
                    {kAlraBombSound, "Nbomb_alrashot"},
                    {kAlraOpenStemSound, "Nalra_openstem"},
                    {kAlraBreathSound, "Nalra_bleath"},
                    {kAlraOpenSound, "Nalra_open"},
                    {kAlraCloseSound, "Nalra_close"},
                    {kAlraLeaf0Sound, "Nalra_leaf0"},
                    {kAlraLeaf1Sound, "Nalra_leaf1"},
                    {kAlraHitSpearSound, "Nalra_hitspear"},
                    {kAlraEat0Sound, "Nalra_eat0"},
                    {kAlraEat1Sound, "Nalra_eat1"},
                    {kAlraEatBurnSound, "Nalra_eat_burn"}},
                   progress);
    LoadVoices(progress);
    LilyCount = 4;
    RootCount = 8;
    if (GameArea == kSixLiliesArea) LilyCount = 6;
}

Enemy* EDB_Alra::CreateEnemy(DungeonSession*, int slot) { return CreateKindEnemy<ENK_Alra>(this, slot); }

EnemyDB* MakeAlraDb(int id, LOADDRAWER* progress) {
    if (id != 6080) return nullptr;
    return MakeKindDb<EDB_Alra>(id, progress);
}

void ENK_Alra::InitPartRecord(PartQuad& quad) {
    quad.image = -1;
    quad.dx = quad.dy = 0;
    quad.pivotX = quad.pivotY = kPivotCentre;
    quad.mirror = 0;
    quad.angle = 0.0;
}

bool ENK_Alra::SpawnSetup(DungeonSession* session, LOADDRAWER* progress) {
    z = 0.0;
    StemAngle = 0.25;
    // A quarter turn points along +y, the side on which the roots and lilies are placed.
    facing = 0.25;
    state = 0;
    hyper = 1;
    actionTimer = 0;
    kindValue2 = 0;
    FlowerAction = 0x5000;
    AllocLinks(KindDb->RootCount + KindDb->LilyCount);
    SpawnParts(session, progress);
    SwayAngle = 0.0;
    HurtTimer = 0;
    SwayFrame = 0;
    // Starting from 1 makes the first assignment an odd round, so AssignRoots gives its 1001 order
    // in the second round at the earliest.
    RootRound = 1;
    // Matches the present hit points so that the first Behave does not take a difference for a
    // wound.
    SeenHp = hp;
    PlaceUniqueOverlayEffect(session, 3721, 0.0, 0.0, 0.0, 190, 60);
    return true;
}

void ENK_Alra::SpawnParts(DungeonSession* session, LOADDRAWER* progress) {
    const int roots = KindDb->RootCount, total = roots + KindDb->LilyCount;
    if (!links || total <= 0) return;
    int n = 0;
    // Roots and lilies share the 100 tries. A failed spawn leaves n alone and is tried again, so
    // the group can end up smaller than total. Roots come first because AssignRoots treats the
    // first RootCount links as the roots.
    for (int t = 0; t < kPartTries && n < total; ++t) {
        const uint32_t r = NextRandom();
        // Between 0.18 and 0.32 of a turn, a fan centred on +y; the distance below runs from 3.5
        // to 6.7 cells.
        const double a = kTwoPi * (0.18 + 0.14 * (r % 773) / 773.0);
        const double d = 3.5 + 3.2 * (r % 199) / 199.0;
        double px = x + d * TableCos(a), py = y + d * TableSin(a);
        if (n < roots) {
            if (SpawnLinked(session, kAlraRootId, true, true, progress, px, py, 0.0)) ++n;
            continue;
        }
        int partId = kLilyId;
        const int lily = n - roots;
        // Replaces the random point with a fixed one. Spot and kind depend on n, so a retry asks
        // for the same lily again. With eight roots n starts at 8, which makes lilies 0, 2 and 4
        // the thunder ones.
        if (GameArea == kSixLiliesArea && lily < 6) {
            if (n % 2 == 0) partId = kThunderLilyId;
            px = x + kLilySpots[lily][0];
            py = y + kLilySpots[lily][1];
        }
        if (SpawnLinked(session, partId, true, false, progress, px, py, 0.0)) ++n;
    }
}
