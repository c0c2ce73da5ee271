/*
 * Reads the small start-up files into the game's globals and rewrites the launch settings. The
 * settings are a string of letter and digit pairs, which the writer merges with what the file
 * already holds. The loaders of parameters, dungeon tables and the watch switch clear their target
 * first, so a missing or short file leaves zeros behind.
 */
#include "core/startup_data.h"

#include "core/game_state.h"
#include "files/atomic_write.h"
#include "files/data_file.h"
#include "files/host_path.h"
#include "script/script_reader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// The first line of "default.dat" (at most 63 characters, no line end), or
// the empty line without the file.
void ReadLaunchLine(char (&line)[kLaunchLineSize]) {
    line[0] = '\0';
    std::FILE* file = OpenHostFile(kLaunchSettingsFile, "rb");
    if (!file) return;
    // After a failed read the buffer cannot be relied on, so the line is emptied again.
    if (!std::fgets(line, sizeof line, file)) line[0] = '\0';
    std::fclose(file);
    line[std::strcspn(line, "\r\n")] = '\0';
}
}  // namespace

void ReadLaunchSettingsInto(const char* keys, int* const* values, size_t count) {
    if (!keys) return;
    std::FILE* file = OpenHostFile(kLaunchSettingsFile, "rb");
    if (!file) return;
    for (;;) {
        const int c1 = std::fgetc(file);
        const int c2 = c1 == EOF ? EOF : std::fgetc(file);
        if (c2 == EOF) break;
        // The file is taken two characters at a time and a bad pair is skipped whole, so one stray
        // character shifts all later pairs: "XF0" yields "XF" and nothing for F. If a letter
        // occurs twice, the later digit stays.
        if (IsDigit(c1) || !IsDigit(c2)) continue;
        const char* key = std::strchr(keys, c1);
        const size_t i = key ? static_cast<size_t>(key - keys) : count;
        if (i < count && values[i]) *values[i] = c2 - '0';
    }
    std::fclose(file);
}

// The copy in work marks which keys are done: a letter found in the old line is updated in place
// and blanked, and what remains is appended. Keys "FP" with 1 and 2 turn "F0P1S3" into "F1P2S3".
void WriteLaunchSettings(const char* keys, const unsigned char values[]) {
    if (!keys || !values || !*keys) return;
    char work[100];
    std::snprintf(work, sizeof work, "%s", keys);
    char line[kLaunchLineSize];
    ReadLaunchLine(line);
    auto digit = [&](size_t i) { return static_cast<char>('0' + (values[i] > 9 ? 9 : values[i])); };
    size_t length = std::strlen(line);
    for (size_t i = 0; i + 1 < length; i += 2) {
        if (IsDigit(line[i])) continue;
        char* key = std::strchr(work, line[i]);
        // Blanked keys are spaces, so a space in the line would otherwise match one of them.
        if (!key || line[i] == ' ') continue;
        line[i + 1] = digit(static_cast<size_t>(key - work));
        *key = ' ';
    }
    // Blanking keeps positions, so i still indexes values. The bound leaves room for a pair and
    // the terminator.
    for (size_t i = 0; work[i] != '\0' && length + 2 < sizeof line; ++i) {
        if (work[i] == ' ' || IsDigit(work[i])) continue;
        line[length++] = work[i];
        line[length++] = digit(i);
        line[length] = '\0';
    }
    // Replaced whole, so a stop half-way never leaves an empty file.
    WriteFileAtomically(kLaunchSettingsFile, line, std::strlen(line));
}

void CreateLaunchSettingsWhenMissing(int fullScreen, int frameSkip) {
    // An empty or unreadable file counts as missing and is written anew.
    if (std::FILE* file = OpenHostFile(kLaunchSettingsFile, "rb")) {
        const bool readable = std::fgetc(file) != EOF;
        std::fclose(file);
        if (readable) return;
    }
    const unsigned char values[] = {static_cast<unsigned char>(fullScreen != 0),
                                    static_cast<unsigned char>(frameSkip), 0};
    // The old line is empty here, so all three pairs are appended in this order.
    WriteLaunchSettings("FPS", values);
}

void LoadGameParams() {
    for (int& p : GameParams) p = 0;
    ScriptReader reader;
    if (!reader.Open("data/KT.txt")) return;
    char line[64] = {};
    for (int& p : GameParams) {
        if (reader.AtEnd()) break;
        reader.ReadLine(line, sizeof line);
        p = std::atoi(line);
    }
}

void LoadNextDungeonTables() {
    std::memset(NextDungeonTable, 0, sizeof NextDungeonTable);
    for (int heroine = 0; heroine < 2; ++heroine) {
        char path[32];
        std::snprintf(path, sizeof path, "data\\wmap\\%02d.wmn", heroine);
        ScriptReader reader;
        // One heroine's missing table does not stop the other's from loading.
        if (!reader.Open(path)) continue;
        for (auto& entry : NextDungeonTable[heroine]) {
            if (reader.AtEnd()) break;
            char line[10] = {};
            reader.ReadLine(line, sizeof line);
            // Only the low 8 bits stay: 257 becomes 1.
            entry = static_cast<uint8_t>(std::atoi(line));
        }
    }
}

void LoadWatchSwitch() {
    WatchMode = 0;
    const DataFileHandle file = OpenDataFile("watch.txt", 0);
    if (file == 0) return;
    char line[64];
    size_t length = 0;
    // Characters past the 63rd are still read but dropped, and a negative result ends the line as
    // a newline does.
    for (int c = 0; (c = ReadDataFileByte(file)) >= 0 && c != '\n';) {
        if (c != '\r' && length + 1 < sizeof line) line[length++] = static_cast<char>(c);
    }
    line[length] = '\0';
    CloseDataFile(file);
    // The word must end after YES: "YES 1" switches it on, "YESNO" and "yes" do not.
    WatchMode = std::strncmp(line, "YES", 3) == 0 && (line[3] == '\0' || line[3] == ' ' || line[3] == '\t');
}
