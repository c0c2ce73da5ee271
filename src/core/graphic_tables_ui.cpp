// The interface set: fonts, cell fonts, work screens and the pictures of the
// menus and windows, made at every title start.
#include "core/graphic_loading.h"
#include "core/graphic_tables.h"
#include "core/loading_view.h"
#include "core/sound_loading.h"
#include "kit/font.h"
#include "kit/graph.h"

#include <iterator>

// The first two rows are loaded before the work screens and the other 19 after them. ItemIcons
// needs two rows: 176 numbered files fill entries 0 to 175, and the unknown item with its own file
// name goes into entry 176.
const ImageFileGroup kUiImageGroups[] = {
    {MenuBackdropImages, 1, 2, "F_menubkg\\%04d.jpg", 0, kStepOnce},
    {MessageFrameImages, 1, 11, "F_msg\\%04d.png", 1, kStepAfterEach},
    // The work screens are made here; the rest follows them.
    {CursorStarImages, 1, 2, "O\\cursorstar%02d.jpg", 0, kStepAfterEach},
    {CursorCharaImages, 1, 2, "O\\cursorchara%02d.png", 0, kStepAfterEach},
    {&RarityStarImage, 1, 1, "O\\rarelitystar.png", 0, kStepAfterEach},
    {&ScorePlateImage, 1, 1, "O\\Fscore.png", 0, kStepAfterEach},
    {&RingPlateImage, 1, 1, "O\\Fring.png", 0, kStepAfterEach},
    {&ListArrowImage, 1, 1, "O\\Flistarrow.png", 0, kStepAfterEach},
    {&ListArrowBigImage, 1, 1, "O\\Flistarrowbig.png", 0, kStepAfterEach},
    {&MineSpellArrowImage, 1, 1, "O\\Mminespellarrow.png", 0, kStepAfterEach},
    {&NameRegistEndImage, 1, 1, "O\\nameregistend.png", 0, kStepAfterEach},
    {ItemIcons, 1, kItemIconCount - 1, "I_db\\%04d.png", 0, kStepAfterEach},
    {&ItemIcons[kItemIconCount - 1], 1, 1, "I_db\\unknown.png", 0, kStepAfterEach},
    {RingIcons, 1, 47, "I_db_ring\\%04d.png", 0, kStepAfterEach},
    {FramePanelImages, 1, 3, "F_frame\\%04d.png", 1, kStepAfterEach},
    {&CrossImage, 1, 1, "O\\cross.png", 0, kStepAfterEach},
    {StardustImages, 1, 3, "E\\stardust_%04d.jpg", 1, kStepAfterEach},
    {ShockwaveImages, 1, 3, "E\\shockwave_%04d.jpg", 1, kStepAfterEach},
    {SyutyusenImages, 1, 4, "E\\syutyusen_%04d.jpg", 0, kStepAfterEach},
    {&PicSwitchImage, 1, 1, "S_picsp\\mp_swt2.png", 0, kStepAfterEach},
    {&PicHeartImage, 1, 1, "S_picsp\\mp_hea.png", 0, kStepAfterEach},
};
const int kUiImageGroupCount = static_cast<int>(std::size(kUiImageGroups));

namespace {
// Must equal the number of rows above the work screen comment in the table.
constexpr int kFirstGroupsBeforeScreens = 2;

int RemakeFont(int& font, int size, int thickness) {
    // The interface set is made again at each title start, so the old font goes first; otherwise a
    // handle would be lost every time.
    DeleteFontHandle(font);
    font = CreateFontToHandle(nullptr, size, thickness, kFontEdged, -1, -1, 0, -1, -1);
    return font;
}

void RemakeScreen(int& screen, bool alpha) {
    DeleteGraphEntry(screen);
    if (alpha) {
        // The alpha setting belongs to the kit, not to the one call, so it is switched on just for
        // this screen and off again before anything else is made.
        SetDrawableAlphaFlag(1);
        screen = MakeDrawableScreen(640, 480);
        SetDrawableAlphaFlag(0);
    } else {
        screen = CreateDrawableScreen(640, 480, 0);
    }
}

// The cell fonts: a sheet cut into cells, or (the large digits) one file a
// digit; each is followed by one Step, then its metrics are set.
struct CellFontSource {
    int* cells;
    // An across of 0 marks a font with one file per digit; down and the cell size are then unused.
    int total, across, down, cellW, cellH;
    const char* name;
    CellFontMetric metric;
};
// The row number is the font number that indexes CellFontMetrics, so the order is fixed. Fonts 0
// and 1 have 16 × 6 = 96 cells for codes 0x20 to 0x7F, which puts "A" (0x41) in cell 33. The
// medium and small digits advance one pixel less than their cell width, so neighbouring cells
// overlap by a column.
constexpr CellFontSource kCellFontSources[kCellFontCount] = {
    {CharCells8x15, 96, 16, 6, 8, 15, "sprite\\char_08x15.png", {8, 15}},
    {CharCells15x28, 96, 16, 6, 15, 28, "sprite\\char_15x28.png", {15, 28}},
    {DigitsLarge, 10, 0, 0, 0, 0, "sprite\\2\\%04d.png", {53, 108}},
    {DigitsMedium, 10, 10, 1, 10, 11, "sprite\\0003.png", {9, 11}},
    {DigitsSmall, 12, 12, 1, 7, 8, "sprite\\0004.png", {6, 8}},
};

// Steps 1 to 7: the fonts and the cell fonts with their metrics.
bool LoadFonts(LOADDRAWER* view) {
    RemakeFont(MenuFont, 14, -1);
    RemakeFont(SmallFont, 11, 1);
    RemakeFont(LargeFont, 28, -1);
    if (!StepLoadView(view)) return false;
    for (int font = 0; font < kCellFontCount; ++font) {
        const CellFontSource& f = kCellFontSources[font];
        if (f.across > 0) {
            LoadDividedGraphicEntry(f.cells, f.name, f.total, f.across, f.down, f.cellW, f.cellH);
            // Only sheets step here; the digit files hand the view to LoadImageGroups.
            if (!StepLoadView(view)) return false;
        } else {
            const ImageFileGroup files = {f.cells, 1, f.total, f.name, 1, kStepOnce};
            if (!LoadImageGroups(view, &files, 1)) return false;
        }
        // Reached only after the font's step, so a stop keeps the metrics of this font and the
        // later ones as they were.
        CellFontMetrics[font] = f.metric;
    }
    return true;
}
}  // namespace

// Has no loaded flag, unlike LoadEffectGraphics: each call makes everything anew, and a stop
// returns at once with the earlier parts in place.
bool LoadUiGraphics(LOADDRAWER* view) {
    if (!LoadFonts(view)) return false;
    if (!LoadImageGroups(view, kUiImageGroups, kFirstGroupsBeforeScreens)) return false;
    RemakeScreen(WorkScreen, false);
    if (!StepLoadView(view)) return false;
    RemakeScreen(WorkScreenAlpha, true);
    if (!StepLoadView(view)) return false;
    if (!LoadImageGroups(view, kUiImageGroups + kFirstGroupsBeforeScreens,
                         kUiImageGroupCount - kFirstGroupsBeforeScreens)) {
        return false;
    }
    return LoadSystemSounds(view);
}
