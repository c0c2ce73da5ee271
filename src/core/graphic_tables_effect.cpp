// The effect set: the pictures of the field, its effects and the heroine's
// panel, loaded once per play scene before the first floor.
#include "core/graphic_loading.h"
#include "core/graphic_tables.h"
#include "core/loading_view.h"
#include "core/player_sprites.h"
#include "core/sound_loading.h"
#include "kit/graph.h"

#include <cstdio>
#include <iterator>

// The two counts of a row multiply to the number of handles, which are walked as one flat run from
// the first: Thunder2Images is 5 × 4, so 20 handles follow &Thunder2Images[0][0]. The product must
// not exceed the declared table, or the walk in DeleteImageGroups leaves the array. Clearing,
// loading and deleting share these rows.
const ImageFileGroup kEffectImageGroupsA[] = {
    {&ShadowImage, 1, 1, "C_shadow\\%04d.jpg", 0, kStepAfterEach},
    {MagicCircle1Images, 1, 2, "E_magcircle\\magic_1_%04d.jpg", 0, kStepAfterEach},
    {MagicCircle2Images, 1, 2, "E_magcircle\\magic_2_%04d.jpg", 0, kStepAfterEach},
    {MagicCircle3Images, 1, 4, "E_magcircle\\magic_3_%04d.jpg", 0, kStepAfterEach},
    {BomblImages, 1, 8, "E_bombl\\%04d.png", 1, kStepAfterEach},
    {BulletSttImages, 1, 3, "E_bulletstt\\%04d.png", 1, kStepAfterEach},
    {&LightballImages[0], 1, 1, "E\\lightball_0001.jpg", 0, kNoStep},
    {&LightballImages[1], 1, 1, "E\\lightball_0002.png", 0, kNoStep},
    {IceflowerImages, 1, 3, "E\\iceflower_%04d.jpg", 1, kStepAfterEach},
    // SbombImages: cut from one picture, loaded between these groups.
    {&FireballImage, 1, 1, "E\\fireball_%04d.jpg", 1, kStepAfterEach},
    {SmokemImages, 1, 6, "E_smokem\\%04d.png", 0, kStepAfterEach},
    {SmokesImages, 1, 5, "E_smokes\\%04d.png", 0, kStepAfterEach},
    {&SmallstarImage, 1, 1, "E\\smallstar_%04d.jpg", 1, kStepAfterEach},
    {ThunderImages, 1, 4, "E_thunder\\%04d.jpg", 0, kStepAfterEach},
    {&Thunder2Images[0][0], 5, 4, "E_thunder2\\%d_%04d.jpg", 0, kStepAfterEach},
    {SmthunderImages, 1, 4, "E_smthunder\\%04d.png", 1, kStepAfterEach},
    {LumpImages, 1, 2, "E\\lump_%04d.png", 0, kStepAfterEach},
    {VorelImages, 1, 2, "E\\vorel_%04d.jpg", 1, kStepAfterEach},
    {FirecolumnImages, 1, 6, "E_firecolumn\\%04d.jpg", 1, kStepAfterEach},
    {CrackImages, 1, 4, "E\\crack_%04d.png", 1, kStepAfterEach},
    {DarkmistImages, 1, 4, "E\\darkmist_%04d.png", 1, kStepAfterEach},
    {HitImages, 1, 5, "E_hit\\%04d.jpg", 0, kStepAfterEach},
    {&MeteorImage, 1, 1, "E\\meteor_%04d.png", 1, kStepAfterEach},
    {&ThunderbladeImage, 1, 1, "E\\thunderblade.png", 0, kNoStep},
};
// Counted here, where the array's size is known; graphic_tables.cpp passes it along with the table
// when it clears the handles.
const int kEffectImageGroupCountA = static_cast<int>(std::size(kEffectImageGroupsA));
// The rows from ShadowImage to IceflowerImages. Adding or removing a row in that stretch must
// change this number, or the sbomb sheet is loaded at another point of the sequence.
constexpr int kGroupsBeforeSbomb = 9;

// Loaded after the thunderblade cuts and before the faces. Entries whose file names do not differ
// by a number alone need a row each: the five status marks have words for names, and the two power
// orbs differ in file type.
const ImageFileGroup kEffectImageGroupsB[] = {
    {&LasershotImage, 1, 1, "E\\lasershot_%04d.jpg", 1, kStepAfterEach},
    {DeathImages, 1, 11, "E_death\\%04d.png", 0, kStepAfterEach},
    {SlashImages, 1, 32, "E_slash\\%04d.jpg", 0, kStepAfterEach},
    {WarningImages, 1, 2, "E\\warning_%04d.jpg", 0, kStepAfterEach},
    {CdFireImages, 1, 7, "E_cdeffect\\fire__%04d.png", 0, kStepAfterEach},
    {&CdIceImage, 1, 1, "E_cdeffect\\ice.png", 0, kStepAfterEach},
    {BulletEndImages, 1, 5, "E_bulletend\\normal_%04d.png", 1, kStepAfterEach},
    {&PowerorbImages[0], 1, 1, "E\\powerorb_0000.png", 0, kStepAfterEach},
    {&PowerorbImages[1], 1, 1, "E\\powerorb_0001.jpg", 0, kStepAfterEach},
    {&RedArrowDownImage, 1, 1, "E\\redarrow_down.png", 0, kStepAfterEach},
    {PieceImages, 1, 11, "E\\piece__%04d.png", 0, kStepAfterEach},
    {&StatusMarkImages[0], 1, 1, "E_ser\\poison.png", 0, kStepAfterEach},
    {&StatusMarkImages[1], 1, 1, "E_ser\\frozen.png", 0, kStepAfterEach},
    {&StatusMarkImages[2], 1, 1, "E_ser\\paralysis.png", 0, kStepAfterEach},
    {&StatusMarkImages[3], 1, 1, "E_ser\\confuse.png", 0, kStepAfterEach},
    {&StatusMarkImages[4], 1, 1, "E_ser\\sleep.png", 0, kStepAfterEach},
    {StatusEndImages, 1, 2, "E_ser\\end__%04d.png", 0, kStepAfterEach},
    {&EnemyBulletImages[0][0], 2, 4, "E_enemybullet\\s_%02d__%04d.png", 0, kStepAfterEach},
    {&EnemyMagicImage, 1, 1, "E\\enemymagic_%04d.jpg", 0, kStepAfterEach},
    {&PoisonmistImage, 1, 1, "E\\poisonmist.png", 0, kStepAfterEach},
    {&CriticalImage, 1, 1, "E\\sprite_critical_%04d.png", 0, kStepAfterEach},
};
const int kEffectImageGroupCountB = static_cast<int>(std::size(kEffectImageGroupsB));

// Loaded last, after the faces. The rows from HeartsImages to the third MapIconImages entry are
// bracketed by kSplitOffBefore and kSplitOnAfter, so a row moved across either end changes sides.
// ItemboxImages takes two rows because only its second set has a prefix in the file names.
const ImageFileGroup kEffectImageGroupsC[] = {
    {&FaceBaseImage, 1, 1, "F_frame\\facebase.jpg", 0, kStepAfterEach},
    {&SwitchImage, 1, 1, "F_switch\\0001.png", 0, kStepAfterEach},
    {SwitchEndImages, 1, 7, "F_switchend\\%04d.png", 1, kStepAfterEach},
    {LockonImages, 1, 2, "F_lockon\\%04d.jpg", 0, kStepAfterEach},
    {StatusPanelImages, 1, 16, "F_ser\\%04d.png", 0, kStepAfterEach},
    {RebagatyaImages, 1, 2, "F\\rebagatya_%04d.png", 0, kStepAfterEach},
    {HeartsImages, 1, 7, "I\\hearts_%04d.png", 0, kSplitOffBefore},
    {HeartmImages, 1, 2, "I\\heartm_%04d.png", 0, kStepAfterEach},
    {HeartlImages, 1, 4, "I\\heartl_%04d.png", 0, kStepAfterEach},
    {Score1Images, 1, 6, "I\\score1_%04d.png", 0, kStepAfterEach},
    {Score2Images, 1, 6, "I\\score2_%04d.png", 0, kStepAfterEach},
    {Score3Images, 1, 4, "I\\score3_%04d.png", 0, kStepAfterEach},
    {&ScorePlusImages[0][0], 3, 4, "I\\scplus_%d__%04d.png", 0, kStepAfterEach},
    {&MapIconImages[0], 1, 1, "I\\map.png", 0, kStepAfterEach},
    {&MapIconImages[1], 1, 1, "I\\map_i.png", 0, kStepAfterEach},
    {&MapIconImages[2], 1, 1, "I\\map_e.png", 0, kSplitOnAfter},
    {MapSwitchImages, 1, 3, "M_switch\\%04d.jpg", 0, kStepAfterEach},
    {MapSwitchBImages, 1, 2, "M_switch\\b%04d.jpg", 1, kStepAfterEach},
    {&MapSwitchTImage, 1, 1, "M_switch\\t0001.png", 0, kStepAfterEach},
    {SroomCircleImages, 1, 3, "M_magcircle\\sroom_%04d.jpg", 1, kStepAfterEach},
    {WorpCircleImages, 1, 2, "M_magcircle\\worp_%04d.jpg", 1, kStepAfterEach},
    {DoorCircleImages, 1, 4, "M_magcircle\\door_%04d.jpg", 0, kStepAfterEach},
    {ItemboxImages[0], 1, 7, "M_itembox\\%04d.png", 1, kStepAfterEach},
    {ItemboxImages[1], 1, 7, "M_itembox\\2_%04d.png", 1, kStepAfterEach},
    {WorpImages, 1, 5, "M_worp\\%04d.jpg", 1, kStepAfterEach},
    {SroomAtkDefUpImages, 1, 3, "M_other\\sroom_atkdefup%d.png", 0, kStepAfterEach},
    {SroomSpeedUpImages, 1, 3, "M_other\\sroom_speedup%d.png", 0, kStepAfterEach},
    {SroomRegeneImages, 1, 3, "M_other\\sroom_regene%d.png", 0, kStepAfterEach},
    {SroomHpCureImages, 1, 3, "M_other\\sroom_hpcure%d.png", 0, kStepAfterEach},
    {SroomMpCureImages, 1, 3, "M_other\\sroom_mpcure%d.png", 0, kStepAfterEach},
    {SroomHyperImages, 1, 3, "M_other\\sroom_hyper%d.png", 0, kStepAfterEach},
    {SroomLightenImages, 1, 3, "M_other\\sroom_lighten%d.png", 0, kStepAfterEach},
    {SroomProcImages, 1, 2, "M_other\\sroom_proc%d.png", 0, kStepAfterEach},
    {SroomMagicStoreImages, 1, 2, "M_other\\sroom_magicstore%d.png", 0, kStepAfterEach},
    {SroomItemStoreImages, 1, 2, "M_other\\sroom_itemstore%d.png", 0, kStepAfterEach},
    {&DarkenImage, 1, 1, "O\\darken%04d.jpg", 0, kStepAfterEach},
    {GmIconImages, 1, 8, "O_gmicon\\%04d.png", 0, kStepAfterEach},
};
const int kEffectImageGroupCountC = static_cast<int>(std::size(kEffectImageGroupsC));

namespace {
// Each cut is 20 pixels taller than the one before: 353 + 20 × i, up to 473 for i = 6.
constexpr int kThunderbladeCutHeights[7] = {353, 373, 393, 413, 433, 453, 473};

// Runs the whole sequence in a fixed order and gives up at the first step that reports a stop.
// Handles stored until then stay in their tables, and since the caller's flag is still 0, the next
// call starts again from the first group.
bool LoadEffectSet(int heroine, LOADDRAWER* view) {
    if (!LoadImageGroups(view, kEffectImageGroupsA, kGroupsBeforeSbomb)) return false;
    // The sheet is 6 cells across and 5 down, 384 × 320 pixels in cells of 64 × 64. That makes 30
    // places, of which 26 are taken, the size of SbombImages.
    LoadDividedGraphicEntry(SbombImages, "E\\sbomb1.png", 26, 6, 5, 64, 64);
    // The divided loader is not given the view, so the progress step and the check for a stop are
    // made by hand.
    if (!StepLoadView(view)) return false;
    // Goes on at row 9, FireballImage, and takes the remaining 24 - 9 = 15 rows.
    if (!LoadImageGroups(view, kEffectImageGroupsA + kGroupsBeforeSbomb,
                         kEffectImageGroupCountA - kGroupsBeforeSbomb)) {
        return false;
    }
    for (int i = 0; i < 7; ++i) {
        // A load that was stopped after this loop leaves cuts behind while the set still counts as
        // not loaded. Deleting first keeps the next attempt from overwriting live handles.
        DeleteGraphEntry(ThunderbladeCuts[i]);
        // Every cut starts at the top left corner and is 160 wide, so only the lower edge moves.
        // ThunderbladeImage is the last row of table A and must be loaded by now.
        ThunderbladeCuts[i] = CreateSubGraph(0, 0, 160, kThunderbladeCutHeights[i], ThunderbladeImage);
    }
    // The seven cuts share one step.
    if (!StepLoadView(view)) return false;
    if (!LoadImageGroups(view, kEffectImageGroupsB, kEffectImageGroupCountB)) return false;
    char pattern[40];
    // The doubled percent sign leaves a number field for the group loader: heroine 2 gives
    // "F_face\2_%04d.jpg". Even the longest int needs only 28 bytes with the terminator, so 40 are
    // enough.
    std::snprintf(pattern, sizeof pattern, "F_face\\%d_%%04d.jpg", heroine);
    // Built at run time because the pattern depends on the heroine. FaceImages is therefore
    // cleared in StartEmpty and deleted in ReleaseEffectGraphics by lines of its own.
    const ImageFileGroup faces = {FaceImages, 1, 18, pattern, 0, kStepAfterEach};
    if (!LoadImageGroups(view, &faces, 1)) return false;
    return LoadImageGroups(view, kEffectImageGroupsC, kEffectImageGroupCountC);
}
}  // namespace

// The heroine picks the faces only when the set is really loaded. While EffectGraphicsLoaded is
// set, a call with another heroine loads sprites but keeps the old faces, so a change of heroine
// needs ReleaseEffectGraphics first.
bool LoadEffectGraphics(int heroine) {
    LOADDRAWER* view = FloorLoadingView;
    if (!EffectGraphicsLoaded) {
        if (!StepLoadView(view)) return false;
        if (!LoadEffectSet(heroine, view)) return false;
        if (!LoadWeaponSounds(view)) return false;
        // Set only after pictures and weapon sounds are both complete; a stopped load leaves it 0
        // and is repeated in full.
        EffectGraphicsLoaded = 1;
    }
    // Outside the check, so the sprites are requested on each call that gets this far, even when
    // the effect set is already there.
    return LoadPlayerSprites(heroine, 1, view) != 0;
}

namespace {
void DeleteImageGroups(const ImageFileGroup* groups, int count) {
    for (int k = 0; k < count; ++k) {
        // One flat index covers both dimensions: in the 3 × 4 ScorePlusImages, i = 5 is entry
        // [1][1]. Each entry becomes -1 once deleted, so the tables are ready for another load.
        for (int i = 0; i < groups[k].outer * groups[k].inner; ++i) DeleteGraphEntry(groups[k].handles[i]);
    }
}
}  // namespace

void ReleaseEffectGraphics() {
    DeleteImageGroups(kEffectImageGroupsA, kEffectImageGroupCountA);
    DeleteImageGroups(kEffectImageGroupsB, kEffectImageGroupCountB);
    DeleteImageGroups(kEffectImageGroupsC, kEffectImageGroupCountC);
    // These three tables are in none of the static groups and would keep their handles without
    // their own loops.
    for (int& h : SbombImages) DeleteGraphEntry(h);
    for (int& h : ThunderbladeCuts) DeleteGraphEntry(h);
    for (int& h : FaceImages) DeleteGraphEntry(h);
    ReleaseFloorGraphics();  // the map chips and the floor pieces with them
    // The flag stands for the weapon sounds too, so the next LoadEffectGraphics also runs
    // LoadWeaponSounds again.
    EffectGraphicsLoaded = 0;
}
