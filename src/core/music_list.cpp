// Reading the music list: the whole list for the music room, and one piece's
// loop start and title for the music channels. Both walk the list entry by
// entry, so a title or comment line is never taken for an entry line.
#include "core/bgm.h"
#include "core/game_state.h"
#include "core/music_room.h"
#include "kit/sound.h"
#include "script/script_reader.h"
#include "script/script_tokens.h"
#include "script/text_tests.h"

#include <cstdlib>
#include <cstring>

namespace {
constexpr const char* kBgmListPath = "data\\bgm.ddb";
constexpr size_t kListLineSize = 130;

struct ListEntry {
    char name[kScriptTokenSize];
    int unlockFlag;
    int loopMs;
    char title[kBgmListTitleSize];
    char comments[kBgmCommentLines][kBgmCommentSize];
};

bool IsSkippedListLine(const char* line) {
    return line[0] == '\0' || line[0] == '\r' || line[0] == '\n' || line[0] == '/' || line[0] == ';';
}

// Reads the next entry: the lines before it are skipped, then its entry line,
// title line and five comment lines are read whatever they hold. False when
// the list ends before an entry line.
bool ReadListEntry(ScriptReader& reader, ListEntry& entry) {
    char line[kListLineSize];
    do {
        if (reader.AtEnd()) return false;
        reader.ReadLine(line, sizeof line);
    } while (IsSkippedListLine(line));
    TokenizeLine(line, reader.Separators);
    std::memcpy(entry.name, ScriptTokens[0], sizeof entry.name);
    entry.unlockFlag = ScriptTokens[1][0] == '\0' ? -1 : std::atoi(ScriptTokens[1]);
    if (entry.unlockFlag >= kStoryFlagCount) entry.unlockFlag = -1;
    entry.loopMs = std::atoi(ScriptTokens[2]);
    reader.ReadLine(entry.title, sizeof entry.title);
    reader.CommentFlag = false;
    for (auto& comment : entry.comments) reader.ReadLine(comment, sizeof comment);
    reader.CommentFlag = true;
    return true;
}

void ClearEntry(BgmListEntry& e) {
    e.Name[0] = '\0';
    e.Title[0] = '\0';
    e.TitleLength = 0;
    for (auto& comment : e.Comments) comment[0] = '\0';
    e.LoopMs = 0;
    e.UnlockFlag = -1;
}
}  // namespace

int LoadBgmList(MusicRoom& room) {
    for (int& count : room.Counts) count = 0;
    for (auto& e : room.Entries) ClearEntry(e);
    ScriptReader reader;
    if (!reader.Open(kBgmListPath)) return kBgmListMissingCode;
    ListEntry entry;
    int& count = room.Counts[kMusicPageBgm];
    while (count < kBgmListCapacity && ReadListEntry(reader, entry)) {
        // A name that does not fit cannot name its file: the entry is read
        // whole, so the next one stays in step, and left out of the room.
        if (std::strlen(entry.name) >= sizeof room.Entries[0].Name) continue;
        BgmListEntry& e = room.Entries[count++];
        std::memcpy(e.Name, entry.name, sizeof e.Name);
        e.UnlockFlag = entry.unlockFlag;
        e.LoopMs = entry.loopMs;
        std::memcpy(e.Comments, entry.comments, sizeof e.Comments);
        const bool locked = e.UnlockFlag >= 0 && GFB[e.UnlockFlag] == 0;
        std::memcpy(e.Title, locked ? "" : entry.title, locked ? 1 : sizeof e.Title);
        e.TitleLength = static_cast<int>(std::strlen(e.Title));
    }
    reader.Close();
    return count == 0 ? kBgmListMissingCode : 0;
}

void ApplyBgmLoopPoint(const char* name, char* titleOut, int handle, bool& found) {
    if (!name) return;
    ScriptReader reader;
    if (!reader.Open(kBgmListPath)) return;
    ListEntry entry;
    while (ReadListEntry(reader, entry)) {
        if (!KeywordEquals(entry.name, name)) continue;
        // Locked pieces get their loop and title too.
        found = entry.loopMs >= 0;
        if (found) SetSoundLoopPosMs(entry.loopMs, handle);
        if (titleOut) CopyTextBounded(titleOut, entry.title, kBgmTitleSize);
        break;
    }
    reader.Close();
}
