// Fuzzes the message window's text: arbitrary bytes become the two lines of a
// page, once through SetMessage (cut to 99 bytes) and once written straight
// into the page's 100-byte lines without any terminator. The typing walk
// (AdvanceText) and the drawing walk (Draw, into the software frame buffer)
// run over them at several points of the typing clock, with the window's
// numbers taken from the input too. Nothing may read outside the lines.
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "event/message_window.h"
#include "kit/font.h"
#include "kit/graph.h"
#include "kit/system.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
void SetUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (StartKit() != 0) std::abort();
    MakeStandardColours();
    // Small fonts: the walk is the same at any size, and glyphs render fast.
    MenuFont = CreateFontToHandle(nullptr, 4, -1, kFontEdged, -1, -1, 0, -1, -1);
    SmallFont = CreateFontToHandle(nullptr, 3, 1, kFontEdged, -1, -1, 0, -1, -1);
    LargeFont = CreateFontToHandle(nullptr, 6, -1, kFontEdged, -1, -1, 0, -1, -1);
    // The frame pieces stay empty: the text is what is fuzzed, and filling
    // the window's area every frame would only slow the runs.
    ListArrowImage = CreateDrawableScreen(12, 8, 0);
    FillGraphColor(ListArrowImage, 90, 220, 90);
}

// Reads the input front to back; zero bytes once it runs out.
class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    int Int() { return static_cast<int>(Byte() | Byte() << 8 | Byte() << 16 | static_cast<uint32_t>(Byte()) << 24); }
    // The next `n` bytes (fewer at the end), terminators included.
    std::string Bytes(size_t n) {
        const size_t take = at_ < size_ ? std::min(n, size_ - at_) : 0;
        std::string out(reinterpret_cast<const char*>(data_ + at_), take);
        at_ += take;
        return out;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

void Walk(MsgContainer& w, Input& in) {
    for (int frame = 0; frame < 6; ++frame) {
        const uint8_t keys = in.Byte();
        w.StepTyping(keys & 1, keys & 2, keys & 4, keys & 8);
        w.Update();
        if (keys & 16 || frame % 3 != 2) {
            w.AdvanceText();
        } else {
            w.Draw(keys & 32);
        }
        w.typingClock += in.Byte() * 9;
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpOnce();
    Input in(data, size);
    MsgContainer& w = MessageWindow;
    w.Reset();
    TextSpeedStep = 1 + in.Byte() % 130;
    SceneFrameCount = in.Int() & 0x7FFFFFFF;
    const int face = in.Int();
    w.typingCost = in.Int();
    w.blipSet = static_cast<int8_t>(in.Byte());
    if (in.Byte() & 1) w.SetSpeaker(in.Byte() % 20 - 1, in.Bytes(24).c_str(), 0xFFFFFF);

    // Through SetMessage: the lines end at their first zero byte.
    const std::string line1 = in.Bytes(130), line2 = in.Bytes(130);
    w.SetMessage(line1.c_str(), line2.c_str(), 10000, face, true);
    Walk(w, in);
    w.SetMessage(line2.c_str(), line1.c_str(), in.Int(), face & 0xFF, false);
    Walk(w, in);

    // Straight into both shown pages, filling all 100 bytes of each line.
    for (MessagePage* page : {&w.pages[0], &w.pages[1]}) {
        const std::string raw = in.Bytes(2 * kMessageLineSize);
        std::memset(page->line1, 'a', kMessageLineSize);
        std::memset(page->line2, 0x82, kMessageLineSize);
        std::memcpy(page->line1, raw.data(), std::min(raw.size(), sizeof page->line1));
        if (raw.size() > sizeof page->line1) {
            std::memcpy(page->line2, raw.data() + sizeof page->line1, raw.size() - sizeof page->line1);
        }
        page->used = 1;
        page->face = in.Byte() & 0x80 ? face : in.Byte() % 6;
        page->hasSpeaker = in.Byte() & 1;
    }
    w.typedCount = 0;
    w.typingClock = in.Int() & 0xFFFFF;
    Walk(w, in);
    return 0;
}
