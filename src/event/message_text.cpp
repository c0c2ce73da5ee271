// Drawing a message page's text, and the typing walk that drawing and
// AdvanceText share.
#include "event/message_text.h"

#include "core/angle.h"
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "core/menu_lists.h"
#include "kit/draw_state.h"
#include "kit/font.h"
#include "kit/frame.h"
#include "script/text_tests.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <numbers>

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// A line holds 100 bytes and a unit takes at least one, so this cap cannot cut text off.
constexpr int kMaxUnitsPerLine = 100;
// Stands in for the typing clock when a page is shown whole. Waits still count against it, but
// even two lines full of W0 codes add only about 9800 steps.
constexpr int kUntypedBudget = 65536;
constexpr int kPlainItemFace = -10000;

constexpr uint8_t kTextColours[10][3] = {
    {255, 255, 255}, {251, 149, 136}, {250, 191, 107}, {255, 254, 150}, {171, 255, 175},
    {170, 234, 155}, {160, 158, 255}, {255, 189, 236}, {137, 73, 202},  {150, 155, 168},
};

// advance is the step in x per unit; offset shifts the glyph both right and down.
struct TextSize {
    int advance;
    int offset;
};
constexpr TextSize kSizes[3] = {{17, 0}, {16, 2}, {30, -9}};

int FontOfSize(int size) { return size == 1 ? SmallFont : size == 2 ? LargeFont : MenuFont; }

uint32_t TextColour(int entry) {
    if (entry < 0 || entry > 9) entry = 0;
    return PackColor(kTextColours[entry][0], kTextColours[entry][1], kTextColours[entry][2]);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One walk over a page: what DrawText draws (when `draw`) and the typing
// state it leaves in the window (when `newest`).
class PageWalk {
public:
    // Only the newest page, and only while typedCount is 0 or above, is measured against the
    // typing clock. Each walk starts again from the first byte; what must last between frames is
    // kept in the window.
    PageWalk(MsgContainer& window, const MessagePage& page, int strength, bool newest, bool draw)
        : w_(window), page_(page), strength_(strength), newest_(newest), draw_(draw) {
        budget_ = newest && window.typedCount >= 0 ? window.typingClock : kUntypedBudget;
        effect_ = page.face & 0xFFFF;
    }

    // Colour, effect, size and elapsed time carry over from the first line to the second. A first
    // line that is not fully due ends the walk, so the second cannot start early.
    void Typed(int x, int y) {
        if (page_.hasSpeaker) y += 11;
        for (int l = 0; l < 2; ++l) {
            if (!Line(l, l == 0 ? page_.line1 : page_.line2, x, y)) return;
            y += page_.hasSpeaker ? 20 : 21;
            if (l == 0 && size_ == 2) previousLineLarge_ = true;
        }
    }

private:
    // False when the rest of the page is not due yet.
    bool Line(int l, const char* line, int x, int& y) {
        int pos = 0;
        int onLine = 0;
        for (int units = 0; units < kMaxUnitsPerLine; ++units) {
            // Steps since this unit became due, which also serve as the age of its glyph effect.
            // At typing cost 1024 the third character has time_ 2048 and appears at clock 12. The
            // terminator is tested after this, so a line of complete pairs ends only once its end
            // is due as well.
            const int64_t due = budget_ - time_ / 1024 - 10;
            if (due < 0) return false;
            const char c1 = pos < kMessageLineSize ? line[pos] : '\0';
            const char c2 = pos + 1 < kMessageLineSize ? line[pos + 1] : '\0';
            // A lead byte before the end of the line ends it as the end does.
            if (c1 == '\0' || (IsSjisLead(c1) && c2 == '\0')) break;
            char unit[3] = {c1, '\0', '\0'};
            int length = 1;
            if (IsSjisLead(c1)) {
                unit[1] = c2;
                length = 2;
            } else if (c2 != '\0' && IsSjisLead(c2)) {
                length = 1;  // a single-byte character alone: the unit never splits the next one
            } else if (!Code(c1, c2)) {
                unit[1] = c2;
                length = 2;
            } else {
                length = 2;
                // An empty unit marks a code that was applied: it draws nothing and costs no
                // character time.
                unit[0] = '\0';
            }
            if (unit[0] != '\0') Character(l, unit, x, y, onLine, due);
            pos += length;
            // An odd last byte was paired with the terminator, so going on would read past the end
            // of the string.
            if (length == 2 && c2 == '\0') break;
        }
        // The end of line 1 completes the text.
        if (l == 1 && newest_ && w_.typedCount >= 0) w_.typedCount = -1;
        return true;
    }

    // Applies a code unit; false when the unit is text.
    bool Code(char c1, char c2) {
        // Only D can turn down its second byte. The other code letters take whatever follows, so a
        // text pair such as "We" disappears without effect.
        switch (c1) {
            case 'D':
                if (c2 != 'F') return false;
                colour_ = draw_ ? StandardColours.White : 0;
                effect_ = 0;
                size_ = 0;
                return true;
            case 'C':
                // (The typing walk alone makes no kit call at all.)
                if (draw_) {
                    // Adding count_ puts neighbouring characters one colour apart: SceneFrameCount
                    // 8 and count_ 3 give entry 6.
                    colour_ = c2 == 'R' ? TextColour(((SceneFrameCount / 4 + count_) % 7) + 1) : TextColour(c2 - '0');
                }
                return true;
            case 'W':
                if (IsDigit(c2)) time_ += (c2 == '0' ? 10 : c2 - '0') * 10240LL;
                return true;
            case 'w':
                if (IsDigit(c2)) time_ += (c2 == '0' ? 10 : c2 - '0') * 1024LL;
                return true;
            case 'E':
                if (IsDigit(c2)) effect_ = c2 - '0';
                if (c2 >= 'A' && c2 <= 'Z') effect_ = 10 + (c2 - 'A');
                return true;
            case 'Z':
                size_ = c2 == '1' ? 1 : c2 == '2' ? 2 : 0;
                return true;
            case 'M':
                // Marks share the counter with characters. Every walk passes the mark again, and
                // the comparison with typedCount lets it add its lines only the first time.
                ++count_;
                if (newest_ && w_.typedCount >= 0 && w_.typedCount < count_) {
                    w_.typedCount = count_;
                    const int lines = c2 >= '1' && c2 <= '9' ? c2 - '0' : 32;
                    w_.pendingQueuedLines = static_cast<uint8_t>(std::min(w_.pendingQueuedLines + lines, 255));
                }
                return true;
            default:
                return false;
        }
    }

    void Character(int l, const char* unit, int& x, int& y, int& onLine, int64_t due) {
        // onLine is 0 only before the line's first character, so the extra gap between two large
        // lines is added once.
        if (l == 1 && onLine == 0 && size_ == 2 && previousLineLarge_) y += 6;
        ++onLine;
        ++count_;
        const TextSize& size = kSizes[size_];
        if (static_cast<uint8_t>(unit[0]) == 0x81 && static_cast<uint8_t>(unit[1]) == 0x40) {
            x += size.advance * 2 / 3;  // the full-width space: no glyph, no time
            return;
        }
        if (draw_) Glyph(l, unit, x + size.offset, y + size.offset, onLine, due);
        // Holds only when typing passes this character for the first time, so it asks for a blip
        // once and not on every later walk.
        if (newest_ && w_.typedCount >= 0 && w_.typedCount < count_) {
            int kind = size_ == 1 ? 1 : size_ == 2 ? 4 : 2;
            if (page_.face == 1 && size_ != 1) ++kind;
            const int current = w_.blipKind % 16;
            // The high nibble takes the larger of the new and the current kind while the low one
            // stays: kind 4 over current 2 gives 66.
            w_.blipKind = static_cast<uint8_t>(std::max(kind, current) * 16 + current);
            w_.typedCount = count_;
        }
        x += size.advance;
        time_ += w_.typingCost;
    }

    void Glyph(int l, const char* unit, int gx, int gy, int onLine, int64_t due) {
        const int font = FontOfSize(size_);
        // Lines and neighbouring characters get different phases, so the moving effects do not
        // shift all glyphs alike.
        const int phase = l * 133 + SceneFrameCount / 2 + onLine;
        const int r = static_cast<int>(std::min<int64_t>(due, INT_MAX));
        switch (effect_) {
            case 1: {
                SetBlendMode(1, std::min(r, 5) * strength_ / 5);
                // The glyph starts at 2.65 times its size and reaches 1 after 5 steps, moved up
                // and left while it is larger.
                const double k = std::max(5 - r, 0) * 0.33;
                if (k > 0.0) {
                    DrawStringScaledWithFont(static_cast<int>(gx - 5 * k), static_cast<int>(gy - 5 * k), 1 + k, 1 + k,
                                             unit, colour_, font, 0, 0);
                    SetBlendMode(1, strength_);
                    return;
                }
                break;
            }
            case 2:
                gx = static_cast<int>(3.0 * TableCos(kTwoPi * phase / 26.0) + gx);
                gy = static_cast<int>(3.0 * TableSin(kTwoPi * phase / 26.0) + gy);
                break;
            case 3:
                gx = static_cast<int>(TableCos(kTwoPi * phase / 0.27) + gx);
                gy = static_cast<int>(TableSin(kTwoPi * phase / 0.18) + gy);
                break;
            case 4:
                SetBlendMode(1, std::min(r, 24) * strength_ / 24);
                break;
            case 5:
                // The cast to int keeps the shift between 0 and 3 pixels, so the wave moves glyphs
                // down but not up.
                gy += static_cast<int>(1.9 * TableSin(kTwoPi * (onLine * 9.8 + phase) / 17.0) + 1.5);
                break;
            default:
                break;
        }
        DrawStringWithFont(gx, gy, unit, colour_, font, 0, 0);
        // Effect 4 and the end of effect 1 change the strength; the next glyph relies on finding
        // the page's own value.
        SetBlendMode(1, strength_);
    }

    MsgContainer& w_;
    const MessagePage& page_;
    int strength_;
    bool newest_;
    bool draw_;
    int64_t budget_ = kUntypedBudget;
    int64_t time_ = 0;  // in 1/1024 of a typing-clock step
    uint32_t colour_ = StandardColours.White;
    int effect_ = 0;
    int size_ = 0;
    // Characters, spaces and M marks passed in this walk. While typing, typedCount holds the
    // furthest one already handled.
    int count_ = 0;
    bool previousLineLarge_ = false;
};

void DrawPlainPage(const MessagePage& page, int x, int y) {
    if (page.face <= kPlainItemFace) {
        // Face -10012 gives item 12; the text then moves 30 right, past the item entry.
        const int64_t item = static_cast<int64_t>(kPlainItemFace) - page.face;
        DrawItemEntry(item <= INT_MAX ? static_cast<int>(item) : -1, x + 2, y + 23, true, false);
        x += 30;
    }
    DrawStringWithFont(x, y, page.line1, StandardColours.White, MenuFont, 0, 0);
    DrawStringWithFont(x, y + 21, page.line2, StandardColours.White, MenuFont, 0, 0);
}
}  // namespace

void MsgContainer::DrawText(int page, int x, int y, int strength, bool newest) {
    const MessagePage& p = pages[std::clamp(page, 0, 1)];
    if (!p.used) return;
    // Glyphs with effects that leave the blend mode alone are drawn with this value.
    SetBlendMode(1, strength);
    if (p.face < 0) {
        DrawPlainPage(p, x, y);
        return;
    }
    PageWalk(*this, p, strength, newest, true).Typed(x, y);
}

void MsgContainer::AdvanceText() {
    // The same choice of page that Draw makes for newest, so a frame that is not drawn advances
    // the same text.
    const MessagePage& p = pages[pages[1].used ? 1 : 0];
    if (!p.used || p.face < 0) return;
    // Strength and position have no influence here, because nothing is drawn.
    PageWalk(*this, p, 255, true, false).Typed(0, 0);
}
