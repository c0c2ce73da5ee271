// Folder listings of the plain set: find first / next / close over the
// host folder that a game pattern ("data\map\*.mapdata") names.
#include "files/host_path.h"
#include "files/plain_file.h"
#include "kit/folders.h"
#include "kit/text_codec.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fnmatch.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {
constexpr int kMaxFinds = 64;

// A find is a snapshot: Fill reads the whole folder at once, so files that come or go later do not
// change what PlainFindNext hands out. `next` is the index of the entry it returns next.
struct FindState {
    std::vector<FileFindData> entries;
    size_t next = 0;
};
// The index here is the find handle, so 0 is a valid handle and failure has to be -1. A null slot
// is free.
std::array<std::unique_ptr<FindState>, kMaxFinds> Finds;

constexpr uint64_t kFileTimeStepsPerSecond = 10000000;
constexpr uint64_t kFileTimeToUnixSeconds = 11644473600;  // 1601-01-01 to 1970-01-01

FileDate LocalDate(time_t t) {
    std::tm tm {};
    localtime_r(&t, &tm);
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
    return {static_cast<uint32_t>(tm.tm_year + 1900), static_cast<uint32_t>(tm.tm_mon + 1),
            static_cast<uint32_t>(tm.tm_mday),        static_cast<uint32_t>(tm.tm_hour),
            static_cast<uint32_t>(tm.tm_min),         static_cast<uint32_t>(tm.tm_sec)};
}

// Splits at the last separator that is not the second byte of a double-byte
// character: the folder part (may be empty) and the name pattern.
void SplitPattern(const char* pattern, std::string& folder, std::string& name) {
    // "data\map\*.mapdata" has its last separator at index 8, which gives the folder "data\map"
    // and the name "*.mapdata". Skipping the byte after a lead byte matters because a second byte
    // can have the same value as "\".
    const size_t length = std::strlen(pattern);
    size_t cut = std::string::npos;
    for (size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(pattern[i]);
        if (kit::IsShiftJisLead(c) && i + 1 < length) ++i;
        else if (c == '\\' || c == '/') cut = i;
    }
    folder = cut == std::string::npos ? std::string() : std::string(pattern, cut);
    name = cut == std::string::npos ? std::string(pattern) : std::string(pattern + cut + 1);
}

// False both for a folder that cannot be opened and for one where nothing matches, so after true
// there is an entries[0].
bool Fill(FindState& state, const std::string& hostFolder, std::string pattern) {
    if (pattern == "*.*") pattern = "*";  // the Windows spelling of "everything"
    DIR* dir = ::opendir(hostFolder.c_str());
    if (!dir) return false;
    while (const dirent* entry = ::readdir(dir)) {
        // The pattern is in the game's Shift-JIS, so the host name is converted before matching,
        // and the converted name is also the one returned.
        const std::string sjis = kit::Utf8ToShiftJis(entry->d_name);
        // FNM_NOESCAPE keeps "\" an ordinary character. Without FNM_PERIOD, "*" also matches names
        // that start with a dot, "." and ".." among them.
        if (::fnmatch(pattern.c_str(), sjis.c_str(), FNM_CASEFOLD | FNM_NOESCAPE) != 0) continue;
        struct stat st {};
        // stat needs the unconverted host name. An entry that vanished since readdir, or a link
        // that leads nowhere, is left out.
        if (::stat((hostFolder + "/" + entry->d_name).c_str(), &st) != 0) continue;
        FileFindData data {};
        std::snprintf(data.Name, sizeof data.Name, "%s", sjis.c_str());
        data.Directory = S_ISDIR(st.st_mode) ? 1 : 0;
        data.Size = static_cast<uint64_t>(st.st_size);
        data.Created = data.Written = LocalDate(st.st_mtime);
        state.entries.push_back(data);
    }
    ::closedir(dir);
    // readdir promises no order; sorting by bytes makes it repeatable.
    std::sort(state.entries.begin(), state.entries.end(),
              [](const FileFindData& a, const FileFindData& b) { return std::strcmp(a.Name, b.Name) < 0; });
    return !state.entries.empty();
}
}  // namespace

FileDate FileTimeToLocalDate(uint64_t fileTime) {
    // Signed, so that dates before 1970 come out negative. 116444736000000000 steps are
    // 11644473600 seconds, which leaves 0, the start of 1970 in UTC.
    const int64_t seconds = static_cast<int64_t>(fileTime / kFileTimeStepsPerSecond) -
                            static_cast<int64_t>(kFileTimeToUnixSeconds);
    return LocalDate(static_cast<time_t>(seconds));
}

int PlainFindFirst(const char* pattern, FileFindData* out) {
    if (!pattern || !*pattern) return -1;
    std::string folder, name, host;
    SplitPattern(pattern, folder, name);
    // HostPath refuses an empty path, so a pattern without a folder part goes to the game folder
    // directly.
    if (folder.empty()) host = kit::GameFolder();
    else if (!HostPath(folder.c_str(), host)) return -1;
    // The slot stays null until the state is moved in, so a failed Fill leaves it free.
    const auto free = std::find(Finds.begin(), Finds.end(), nullptr);
    if (free == Finds.end()) return -1;
    auto state = std::make_unique<FindState>();
    if (name.empty() || !Fill(*state, host, name)) return -1;
    if (out) *out = state->entries[0];
    state->next = 1;
    *free = std::move(state);
    return static_cast<int>(free - Finds.begin());
}

int PlainFindNext(int find, FileFindData* out) {
    if (find < 0 || find >= kMaxFinds || !Finds[find]) return -1;
    FindState& state = *Finds[find];
    // Running out of entries does not free the slot; PlainFindClose must still be called.
    if (state.next >= state.entries.size()) return -1;
    if (out) *out = state.entries[state.next];
    ++state.next;
    return 0;
}

int PlainFindClose(int find) {
    if (find < 0 || find >= kMaxFinds || !Finds[find]) return -1;
    Finds[find].reset();
    return 0;
}
