// The fonts and picture tables that every screen draws from. Every entry is a
// kit graphic handle, -1 when none. Five groups by lifetime: the interface
// set (made at every title start), the effect set (once per play scene), the
// floor set (on first use, emptied with each floor), the enemy kinds' images
// and the handles other screens fill (books, the heroine's sprites).
#pragma once

#include <cstdint>

class LOADDRAWER;

// Fonts (interface set).
extern int MenuFont;
extern int SmallFont;
extern int LargeFont;

// Cell fonts: 0 8×15 and 1 15×28 (codes 0x20 … 0x7F), 2 large, 3 medium and
// 4 small digits (4 also "." in cell 10 and "+" in cell 11).
constexpr int kCellFontCount = 5;
extern int CharCells8x15[96];
extern int CharCells15x28[96];
extern int DigitsLarge[10];
extern int DigitsMedium[10];
extern int DigitsSmall[12];
struct CellFontMetric {
    int advance;  // x step after each character
    int height;
};
extern CellFontMetric CellFontMetrics[kCellFontCount];

// Work screens: 640 × 480, the second with an alpha channel.
extern int WorkScreen;
extern int WorkScreenAlpha;

// Interface set.
extern int MenuBackdropImages[2];
extern int MessageFrameImages[11];
extern int CursorStarImages[2];
extern int CursorCharaImages[2];
extern int RarityStarImage;
extern int ScorePlateImage;
extern int RingPlateImage;
extern int ListArrowImage;
extern int ListArrowBigImage;
extern int MineSpellArrowImage;
extern int NameRegistEndImage;
constexpr int kItemIconCount = 177;  // 176 is the unknown item
extern int ItemIcons[kItemIconCount];
extern int RingIcons[47];
extern int FramePanelImages[3];
extern int CrossImage;
extern int StardustImages[3];
extern int ShockwaveImages[3];
extern int SyutyusenImages[4];
extern int PicSwitchImage;
extern int PicHeartImage;

// Effect set.
extern int ShadowImage;
extern int MagicCircle1Images[2];
extern int MagicCircle2Images[2];
extern int MagicCircle3Images[4];
extern int BomblImages[8];
extern int BulletSttImages[3];
extern int LightballImages[2];
extern int IceflowerImages[3];
extern int SbombImages[26];
extern int FireballImage;
extern int SmokemImages[6];
extern int SmokesImages[5];
extern int SmallstarImage;
extern int ThunderImages[4];
extern int Thunder2Images[5][4];
extern int SmthunderImages[4];
extern int LumpImages[2];
extern int VorelImages[2];
extern int FirecolumnImages[6];
extern int CrackImages[4];
extern int DarkmistImages[4];
extern int HitImages[5];
extern int MeteorImage;
extern int ThunderbladeImage;
extern int ThunderbladeCuts[7];
extern int LasershotImage;
extern int DeathImages[11];
extern int SlashImages[32];
extern int WarningImages[2];
extern int CdFireImages[7];
extern int CdIceImage;
extern int BulletEndImages[5];
extern int PowerorbImages[2];
extern int RedArrowDownImage;
extern int PieceImages[11];
extern int StatusMarkImages[5];
extern int StatusEndImages[2];
extern int EnemyBulletImages[2][4];
extern int EnemyMagicImage;
extern int PoisonmistImage;
extern int CriticalImage;
extern int FaceImages[18];
extern int FaceBaseImage;
extern int SwitchImage;
extern int SwitchEndImages[7];
extern int LockonImages[2];
extern int StatusPanelImages[16];
extern int RebagatyaImages[2];
extern int HeartsImages[7];
extern int HeartmImages[2];
extern int HeartlImages[4];
extern int Score1Images[6];
extern int Score2Images[6];
extern int Score3Images[4];
extern int ScorePlusImages[3][4];
extern int MapIconImages[3];
extern int MapSwitchImages[3];
extern int MapSwitchBImages[2];
extern int MapSwitchTImage;
extern int SroomCircleImages[3];
extern int WorpCircleImages[2];
extern int DoorCircleImages[4];
extern int ItemboxImages[2][7];
extern int WorpImages[5];
extern int SroomAtkDefUpImages[3];
extern int SroomSpeedUpImages[3];
extern int SroomRegeneImages[3];
extern int SroomHpCureImages[3];
extern int SroomMpCureImages[3];
extern int SroomHyperImages[3];
extern int SroomLightenImages[3];
extern int SroomProcImages[2];
extern int SroomMagicStoreImages[2];
extern int SroomItemStoreImages[2];
extern int DarkenImage;
extern int GmIconImages[8];

// Non-zero once the effect set and the weapon sounds are loaded.
extern int EffectGraphicsLoaded;

// Floor set: filled on first use by their users, emptied by ReleaseFloorGraphics.
constexpr int kMapChipCount = 11;
extern int MapChipImages[kMapChipCount];
extern uint8_t MapChipIsPng[kMapChipCount];
// The camp menu's picture "graphic\S\b\dgn_<map-chip set>.jpg", loaded on
// the first camp of a set; a floor with another set deletes it (-1).
extern int CampBackgroundGraph;
extern uint8_t CampBackgroundFlag;  // 1 while it holds a loaded picture
constexpr int kFloorPieceCount = 240;
extern int FloorPieceImages[kFloorPieceCount];
extern int HyperModeImages[2];
extern int HyperInfinityImage;
extern int CutinImage;
extern int CutinWImage;
extern int ForestLightImages[2];
extern int MarineFishImages[3];
extern int MarineBubbleImage;
extern int MarineMermaidImages[8];
extern int BossTitleImage;
extern int NeedGatyaImages[2];
extern int SeedballImage;
extern int BananaImage;
extern int CakeImage;
extern int MissileImages[2][5];
extern int MkbsImages[2];
extern int BirdImages[2];
extern int SoulImage;
extern int YouseiImages[10];
extern int FloorLoaderCounters[2];

// Enemy kinds' images, filled by each kind's data and emptied together.
extern int NezumeImages[3][12];
extern int ForceImages[7];
extern int SlimeImages[3][2][9];
extern int BlockImages[2];
extern int KamenImages[6][7];
extern int LilyImages[4][63];
extern int GhostImages[31];
extern int BatImages[2][9];
extern int MashImages[3];
extern int WitchImages[2][29];  // the witch and her rod
extern int WindyImages[20];
extern int SharkImages[2][17];  // 15 + 2 each
extern int StarImages[10];
extern int UniImages[5];
extern int KaiImages[25];
extern int BaketsuImages[113];
extern int AlraImages[59];
extern int GaiaImages[36];

// The Gaia family's pictures of one variant (enemy ID mod 40), -1 while not
// loaded; the needle of the first variant loaded is GaiaImages[35].
struct GaiaImageSet {
    int headDir[4];
    int headS[4][2];
    int headOtkb[2];
    int chest[4];
    int ball;
    int wing0[8];  // wing sheet 0 cut in eight
    int wing1[8];  // wing sheet 1 cut in eight
};
constexpr int kGaiaVariantCount = 40;
extern GaiaImageSet GaiaImageTable[kGaiaVariantCount];
extern int& GaiaNeedleGraph;
// Empties every variant's row and the needle.
void ReleaseGaiaImages();

// Filled by the library's book reader: two base images and 16 page strips.
constexpr int kBookImageCount = 18;
extern int BookImages[kBookImageCount];

// Makes the fonts, cell fonts, work screens and the interface set, then loads
// the system sounds. False as soon as the view asks to stop (view may be null).
bool LoadUiGraphics(LOADDRAWER* view);
// Loads the effect set and the weapon sounds once per play scene (progress on
// FloorLoadingView), then the heroine's sprites. False when stopped.
bool LoadEffectGraphics(int heroine);
// Empties every picture, font, mask, soft image and sound of the game.
void ReleaseAllResources();
// Empties the floor set and the transition masks.
void ReleaseFloorGraphics();
// Empties the effect set (and the floor set with its map chips); the next
// LoadEffectGraphics loads it again.
void ReleaseEffectGraphics();
// Empties the enemy kinds' images.
void ReleaseEnemyImages();
// Forget the book handles (the kit has deleted them already).
void ResetBookImageHandles();
// True when "graphic\" + name begins with the PNG signature.
bool IsPngFile(const char* name);
// Draws text with cell font 0 … 4 (other fonts count as 4 … 0 clamped), its
// first cell's top-left at (x, y); at most 256 characters.
void DrawCellText(int x, int y, const char* text, int font);

// Deletes a graphic handle and sets the entry to -1.
void DeleteGraphEntry(int& handle);
// Builds "graphic\" + name into `out` (64 bytes); false when it does not fit.
bool MakeGraphicPath(char* out, int outSize, const char* name);
