/*
 * Holds the fonts, work screens, interface pictures, effect pictures and book pictures as plain
 * global handles, and marks tables as empty during static initialization. Loaders such as
 * RemakeScreen delete the old handle before they store a new one, so an entry has to hold -1
 * before its first load. Most picture tables are cleared through the same group tables that drive
 * their loading.
 */
#include "core/graphic_tables.h"

#include "core/graphic_loading.h"

#include <algorithm>
#include <iterator>

int MenuFont = -1;
int SmallFont = -1;
int LargeFont = -1;
int EffectGraphicsLoaded = 0;

int CharCells8x15[96];
int CharCells15x28[96];
int DigitsLarge[10];
int DigitsMedium[10];
int DigitsSmall[12];
CellFontMetric CellFontMetrics[kCellFontCount] = {};
// The work screens, like the fonts, get their -1 right here, because StartEmpty does not touch
// them.
int WorkScreen = -1;
int WorkScreenAlpha = -1;

int MenuBackdropImages[2];
int MessageFrameImages[11];
int CursorStarImages[2];
int CursorCharaImages[2];
int RarityStarImage;
int ScorePlateImage;
int RingPlateImage;
int ListArrowImage;
int ListArrowBigImage;
int MineSpellArrowImage;
int NameRegistEndImage;
int ItemIcons[kItemIconCount];
int RingIcons[47];
int FramePanelImages[3];
int CrossImage;
int StardustImages[3];
int ShockwaveImages[3];
int SyutyusenImages[4];
int PicSwitchImage;
int PicHeartImage;

int ShadowImage;
int MagicCircle1Images[2];
int MagicCircle2Images[2];
int MagicCircle3Images[4];
int BomblImages[8];
int BulletSttImages[3];
int LightballImages[2];
int IceflowerImages[3];
int SbombImages[26];
int FireballImage;
int SmokemImages[6];
int SmokesImages[5];
int SmallstarImage;
int ThunderImages[4];
int Thunder2Images[5][4];
int SmthunderImages[4];
int LumpImages[2];
int VorelImages[2];
int FirecolumnImages[6];
int CrackImages[4];
int DarkmistImages[4];
int HitImages[5];
int MeteorImage;
int ThunderbladeImage;
int ThunderbladeCuts[7];
int LasershotImage;
int DeathImages[11];
int SlashImages[32];
int WarningImages[2];
int CdFireImages[7];
int CdIceImage;
int BulletEndImages[5];
int PowerorbImages[2];
int RedArrowDownImage;
int PieceImages[11];
int StatusMarkImages[5];
int StatusEndImages[2];
int EnemyBulletImages[2][4];
int EnemyMagicImage;
int PoisonmistImage;
int CriticalImage;
int FaceImages[18];
int FaceBaseImage;
int SwitchImage;
int SwitchEndImages[7];
int LockonImages[2];
int StatusPanelImages[16];
int RebagatyaImages[2];
int HeartsImages[7];
int HeartmImages[2];
int HeartlImages[4];
int Score1Images[6];
int Score2Images[6];
int Score3Images[4];
int ScorePlusImages[3][4];
int MapIconImages[3];
int MapSwitchImages[3];
int MapSwitchBImages[2];
int MapSwitchTImage;
int SroomCircleImages[3];
int WorpCircleImages[2];
int DoorCircleImages[4];
int ItemboxImages[2][7];
int WorpImages[5];
int SroomAtkDefUpImages[3];
int SroomSpeedUpImages[3];
int SroomRegeneImages[3];
int SroomHpCureImages[3];
int SroomMpCureImages[3];
int SroomHyperImages[3];
int SroomLightenImages[3];
int SroomProcImages[2];
int SroomMagicStoreImages[2];
int SroomItemStoreImages[2];
int DarkenImage;
int GmIconImages[8];

int BookImages[kBookImageCount];

namespace {
template <class T>
void FillMinusOne(T& table) {
    // Works for one-dimensional tables only: on int[3][4] the iterators would step over rows, not
    // handles. Such tables are cleared through their image groups.
    std::fill(std::begin(table), std::end(table), -1);
}

// Every table starts empty (-1); the floor and enemy tables start so in their
// own files.
struct StartEmpty {
    StartEmpty() {
        FillMinusOne(CharCells8x15);
        FillMinusOne(CharCells15x28);
        FillMinusOne(DigitsLarge);
        FillMinusOne(DigitsMedium);
        FillMinusOne(DigitsSmall);
        FillMinusOne(BookImages);
        // The group tables live in other source files, and C++ fixes no order between constructors
        // of different files. They therefore have to stay constant data that is ready before this
        // constructor runs.
        ClearImageGroups(kUiImageGroups, kUiImageGroupCount);
        ClearImageGroups(kEffectImageGroupsA, kEffectImageGroupCountA);
        ClearImageGroups(kEffectImageGroupsB, kEffectImageGroupCountB);
        ClearImageGroups(kEffectImageGroupsC, kEffectImageGroupCountC);
        // The cuts are made from ThunderbladeImage and the faces have a group built at load time,
        // so no static group table covers these two.
        FillMinusOne(ThunderbladeCuts);
        FillMinusOne(FaceImages);
    }
} startEmpty;
}  // namespace

// Deletes nothing, so a call while the pictures still exist would lose their handles.
void ResetBookImageHandles() { FillMinusOne(BookImages); }
