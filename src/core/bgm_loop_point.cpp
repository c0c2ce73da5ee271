// The music list's part in loading a piece: its loop start and its title.
#include "core/bgm.h"
#include "files/data_file.h"
#include "kit/sound.h"
#include "script/script_reader.h"
#include "script/script_tokens.h"
#include "script/text_tests.h"

#include <cstdlib>

namespace {
constexpr size_t kListLineSize = 130;  // at most 129 characters

bool IsSkippedListLine(const char* line) {
    return line[0] == '\0' || line[0] == '\r' || line[0] == '\n' || line[0] == '/' || line[0] == ';';
}
}  // namespace

// A piece takes two lines in the list: a row with its name first and its loop start third, then a
// line with its title. The first matching row ends the search.
void ApplyBgmLoopPoint(const char* name, char* titleOut, int handle, bool& found) {
    if (!name) return;
    const DataFileHandle file = OpenDataFile("data\\bgm.ddb", 0);
    if (file == 0) return;
    char line[kListLineSize];
    while (!IsDataFileEnd(file)) {
        ReadFileLine(file, line, sizeof line);
        if (IsSkippedListLine(line)) continue;
        TokenizeLine(line, " ,\t|");
        if (!KeywordEquals(ScriptTokens[0], name)) continue;
        const int loopMs = std::atoi(ScriptTokens[2]);
        // A negative loop start marks a piece that plays once, and no loop point is set for it.
        found = loopMs >= 0;
        if (found) SetSoundLoopPosMs(loopMs, handle);
        char title[kBgmTitleSize];
        // The title is read without the skip test, so no blank or comment line may stand between
        // the row and its title.
        ReadFileLine(file, title, sizeof title);
        if (titleOut) CopyTextBounded(titleOut, title, kBgmTitleSize);
        break;
    }
    CloseDataFile(file);
}
