// The portrait table of "data/sc.ddb" and the colour words of the event
// commands.
#include "event/event_system.h"

#include "core/game_state.h"
#include "kit/frame.h"
#include "script/script_reader.h"
#include "script/script_tokens.h"
#include "script/text_tests.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
constexpr size_t kPortraitLineSize = 200;

// "300" becomes 255; "-5" and text without a leading number become 0.
uint8_t Byte(const char* text) { return static_cast<uint8_t>(std::clamp(std::atoi(text), 0, 255)); }
}  // namespace

// The rows are reset first, so a file that can't be opened leaves an empty table rather than the
// old one. Reading stops when the table is full.
void EventSystem::LoadPortraitTable() {
    for (PortraitRow& row : portraits) row = PortraitRow{};
    ScriptReader file;
    if (!file.Open("data/sc.ddb")) return;
    int rows = 0;
    char line[kPortraitLineSize];
    while (!file.AtEnd() && rows < kPortraitRowCount) {
        file.ReadLine(line, sizeof line);
        const char c = line[0];
        if (c == '\0' || c == '\n' || c == '\r' || c == '/' || c == ';') continue;
        // Overwrites the shared ScriptTokens, so the tokens of a line being processed are lost
        // after this call.
        TokenizeLine(line, file.Separators);
        // A name longer than a row holds is no row at all.
        if (std::strlen(ScriptTokens[0]) >= sizeof portraits[0].name) continue;
        PortraitRow& row = portraits[rows++];
        std::memcpy(row.name, ScriptTokens[0], std::strlen(ScriptTokens[0]) + 1);
        row.x = Byte(ScriptTokens[1]);
        row.y = Byte(ScriptTokens[2]);
        row.w = Byte(ScriptTokens[3]);
        row.h = Byte(ScriptTokens[4]);
    }
    file.Close();
}

// When a name stands in the table twice, the earlier row wins.
int EventSystem::FindPortraitRow(const char* name) const {
    if (!name) return -1;
    for (int i = 0; i < kPortraitRowCount; ++i) {
        if (PathEquals(name, portraits[i].name)) return i;
    }
    return -1;
}

// Colour words are tried first, at any token index; otherwise three numbers are read from k on. A
// missing number counts as 0, so "255" alone gives PackColor(255, 0, 0).
uint32_t ParseColorArg(int k) {
    const auto token = [](int i) { return i >= 0 && i < kScriptTokenCount ? ScriptTokens[i] : ""; };
    const struct {
        const char* word;
        uint32_t colour;
    } words[] = {
        {"BLACK", StandardColours.Black}, {"WHITE", StandardColours.White}, {"RED", StandardColours.Red},
        {"BLUE", StandardColours.Blue},   {"GREEN", StandardColours.Green},
    };
    for (const auto& w : words) {
        if (KeywordEquals(token(k), w.word)) return w.colour;
    }
    // With eight tokens, 5 is the last index that still has two more after it.
    if (k > 5) return StandardColours.White;
    return PackColor(std::atoi(token(k)), std::atoi(token(k + 1)), std::atoi(token(k + 2)));
}
