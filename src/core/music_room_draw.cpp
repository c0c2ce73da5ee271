// Drawing the music room: the ring backdrop, one sliding row of labels per
// page with entries, the "back" line, the playing piece's comments, and the
// title's last screen dissolving away over the first 30 frames.
#include "core/music_room.h"

#include "core/angle.h"
#include "core/bgm.h"
#include "core/draw_primitives.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/menu_windows.h"
#include "kit/draw_graph.h"
#include "kit/draw_state.h"
#include "kit/font.h"
#include "kit/frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;
// Shift-JIS: the label of a locked piece, and the line that leaves the room.
constexpr const char* kLockedLabel = "\x81\x48\x81\x48\x81\x48\x81\x48";  // four full-width "?"
constexpr const char* kBackLine = "\x96\xDF\x82\xE9";                     // "back"
constexpr int kFirstRowY = 103;
constexpr int kRowStep = 69;

int Trunc(double v) { return static_cast<int>(v); }

// Eases 0 … 1 in along a quarter sine wave; u is held to 0 … 1.
double Ease(double u) { return TableSin(std::clamp(u, 0.0, 1.0) * kPi / 2); }

// The pulsing colour of the selected line.
uint32_t PulseColour(int t) { return PackColor(255, 255, Trunc(100 - 100 * TableCos(2 * kPi * t / 30))); }

// The remainder of a negative index is negative in C++, so count is added before the second one:
// index -1 of 5 gives -1, then 4. The count must not be 0.
int Wrapped(int index, int count) { return ((index % count) + count) % count; }

void EntryLabel(const MusicRoom& room, int page, int index, char* label, size_t size) {
    if (page == kMusicPageBgm) {
        const BgmListEntry& e = room.Entries[index];
        std::snprintf(label, size, "%d:%s", index, e.TitleLength > 0 ? e.Title : kLockedLabel);
    } else {
        std::snprintf(label, size, page == kMusicPageSe ? "SE:%d" : "VOICE:%d", index);
    }
}

// The ring that turns about the playing piece's label.
void DrawPlayingRing(const MusicRoom& room, int labelX, int y, double strength) {
    // The ring is drawn fainter than the row, and the row's own strength is set again at the end
    // because the label is drawn right after it.
    SetBlendMode(1, Trunc(100 * strength));
    const double radius = 42 * Ease(room.ChangeCounter / 73.0);
    for (int i = 0; i < 3; ++i) {
        // Three arcs start a third of a turn apart and each spans 0.48 pi, about 86 degrees, which
        // leaves gaps between them. A full turn takes 190 frames.
        const double from = 2 * kPi * room.ChangeCounter / 190 + i * 2 * kPi / 3;
        DrawArcBand(StandardColours.White, labelX + 3, y, radius, radius, from, from + 0.48 * kPi, 1);
    }
    SetBlendMode(1, Trunc(255 * strength));
}

void DrawRow(const MusicRoom& room, int page, int y, double strength) {
    const int t = room.OpenCounter;
    DrawLabelPlate("", 75, 302, y, static_cast<int>(StandardColours.White), strength);
    SetBlendMode(1, Trunc(255 * strength));
    const int count = room.Counts[page];
    const int spacing = page == kMusicPageBgm ? 260 : 160;
    // The arc sine turns the evenly falling counter into a fast start and a soft stop. On the
    // music page, Slide 17 gives s = 1 and an offset of 260 pixels; 16 gives s of about 0.78,
    // which squared leaves about 158.
    const double s = std::asin(std::clamp(room.Slide[page] / 17.0, -1.0, 1.0)) / (kPi / 2);
    const bool playing = IsMusicRoomBgmPlaying();
    // Five labels are drawn around the cursor, and the index wraps, so a page with fewer than five
    // entries shows some of them more than once.
    for (int k = -2; k <= 2; ++k) {
        const int index = Wrapped(room.Cursor[page] + k, count);
        char label[64];
        EntryLabel(room, page, index, label, sizeof label);
        const double c = 315 + k * spacing + s * std::fabs(s) * spacing;
        // Centres the label by taking 8.5 pixels a byte: 8 bytes move the start 34 pixels to the
        // left of c.
        const int x = Trunc(c - (17 * static_cast<int>(std::strlen(label))) / 4);
        const bool locked = page == kMusicPageBgm && room.Entries[index].TitleLength <= 0;
        if (page == kMusicPageBgm && index == room.PlayingIndex && playing) DrawPlayingRing(room, x, y, strength);
        if (locked) SetDrawTint(100, 100, 100);
        const uint32_t colour = k == 0 && page == room.Page ? PulseColour(t) : StandardColours.White;
        DrawStringWithFont(x, y - 6, label, colour, MenuFont);
        // The tint stays in force until changed, so it is put back to white or the following
        // labels would be grey too.
        if (locked) SetDrawTint(255, 255, 255);
    }
    if (page == room.Page) {
        // The arrows step 3 pixels outward for the second half of every 30 frames: on the music
        // page they stand 120, then 123 pixels from the centre.
        const int b = t % 30 >= 15 ? 1 : 0;
        const int dx = spacing / 2 - 10 + 3 * b;
        DrawGraphRotated(320 - dx, y, 1.0, -kPi / 2, ListArrowImage, 1, 0);
        DrawGraphRotated(320 + dx, y, 1.0, kPi / 2, ListArrowImage, 1, 0);
    }
}

void DrawBackLine(const MusicRoom& room, int rows, double strength) {
    const int t = room.OpenCounter;
    // The line follows the rows actually shown: with the music row alone, y is 103 + 69 - 20 =
    // 152.
    const int y = kFirstRowY + kRowStep * rows - 20;
    const bool current = room.Page == kMusicPageBack;
    SetBlendMode(1, Trunc(255 * strength));
    DrawStringWithFont(73, y - 6, kBackLine, current ? PulseColour(t) : StandardColours.White, MenuFont);
    if (!current) return;
    // The same wave as PulseColour, 0 at t = 0 and 200 at t = 15, so the star pulses together with
    // the text.
    const int g = Trunc(100 - 100 * TableCos(2 * kPi * t / 30));
    SetBlendMode(2, Trunc(255 * strength));
    SetDrawTint(255, 255, g);
    DrawGraphRotated(57, y + 2, 0.6, 2 * kPi * t / 50, CursorStarImages[0], 1, 0);
    SetDrawTint(255, 255, 255);
}

void DrawComments(const MusicRoom& room) {
    // With an empty list PlayingIndex is still 0, and this test keeps it from showing an entry
    // that was never filled.
    if (room.PlayingIndex < 0 || room.PlayingIndex >= room.Counts[kMusicPageBgm]) return;
    const BgmListEntry& e = room.Entries[room.PlayingIndex];
    for (int k = 0; k < kBgmCommentLines; ++k) {
        // Each line starts 7 frames after the one above and takes 20 frames to fade in while
        // sliding 30 pixels to the right; the fifth runs from frame 28 to 48.
        const double eased = Ease((room.ChangeCounter - 7.0 * k) / 20);
        SetBlendMode(1, Trunc(eased * 255));
        DrawStringWithFont(Trunc(150 + 30 * eased), 280 + 17 * k, e.Comments[k], StandardColours.White, MenuFont);
    }
}
}  // namespace

void DrawMusicRoom(const MusicRoom& room) {
    const int t = room.OpenCounter;
    const double strength = Ease(t / 22.0);
    DrawCircleBackdropA(t, strength);
    int rows = 0;
    // Only pages with entries take up a row, so the rows close up; DrawRow also relies on this, as
    // it wraps its indexes by the count.
    for (int page = kMusicPageBgm; page <= kMusicPageVoice; ++page) {
        if (room.Counts[page] <= 0) continue;
        DrawRow(room, page, kFirstRowY + kRowStep * rows, strength);
        ++rows;
    }
    DrawBackLine(room, rows, strength);
    DrawComments(room);
    // The old screen goes over everything else, so it must be drawn last. Ease holds a negative
    // counter at 0, which keeps it opaque until the first update; at frame 15 its strength is
    // about 74 of 255.
    SetBlendMode(1, Trunc((1 - Ease(t / 30.0)) * 255));
    DrawGraphAt(0, 0, WorkScreen, 0);
    // Leaves plain drawing behind for whatever is drawn next.
    SetBlendMode(0, 255);
}
