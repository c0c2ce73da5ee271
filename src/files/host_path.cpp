#include "files/host_path.h"

#include "kit/folders.h"
#include "kit/text_codec.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <string_view>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {
constexpr size_t kMaxHostPath = PATH_MAX - 1;

char FoldAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool FoldEquals(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return true;
}

// Splits a game path into its components: "\" and "/" separate, except the
// second byte of a double-byte character; "." and empty parts drop out.
// False for ".." anywhere, an absolute path or an over-long one.
bool SplitGamePath(const char* gamePath, std::vector<std::string>& parts) {
    if (!gamePath || !*gamePath) return false;
    const size_t length = std::char_traits<char>::length(gamePath);
    if (length > kMaxGamePath) return false;
    if (gamePath[0] == '\\' || gamePath[0] == '/') return false;
    std::string part;
    auto finish = [&]() {
        if (part == "..") return false;
        if (!part.empty() && part != ".") parts.push_back(part);
        part.clear();
        return true;
    };
    for (size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(gamePath[i]);
        if (kit::IsShiftJisLead(c) && i + 1 < length) {
            part += gamePath[i];
            part += gamePath[++i];
        } else if (c == '\\' || c == '/') {
            if (!finish()) return false;
        } else {
            part += static_cast<char>(c);
        }
    }
    return finish() && !parts.empty();
}

bool HasHighBytes(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Folder listings, kept per folder and checked against the folder's change
// time at every use. Time stamps are coarse (a clock tick; a second or two
// on some file systems, whose stamps then have no fraction): a second change
// within the tick of the first leaves the stamp as it was. So a listing read
// soon after the folder changed is not trusted next time, and the folder is
// listed again until it has been quiet for longer than any tick.
constexpr long long kSettleNanoseconds = 100'000'000;
constexpr long long kWholeSecondSettleNanoseconds = 2'100'000'000;

struct Listing {
    struct timespec changed {};
    bool settled = false;
    bool readable = false;
    std::vector<std::string> names;  // sorted
};

std::mutex ListingLock;
std::unordered_map<std::string, Listing>& Listings() {
    static std::unordered_map<std::string, Listing> listings;
    return listings;
}

long long Nanoseconds(const struct timespec& t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

// The folder's names, current as of this call; null when it is no folder.
const Listing* FolderListing(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
    auto& listing = Listings()[folder];
    if (listing.settled && listing.changed.tv_sec == st.st_mtim.tv_sec &&
        listing.changed.tv_nsec == st.st_mtim.tv_nsec) {
        return &listing;
    }
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    listing.names.clear();
    listing.changed = st.st_mtim;
    listing.readable = false;
    if (DIR* dir = ::opendir(folder.c_str())) {
        listing.readable = true;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") listing.names.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(listing.names.begin(), listing.names.end());
    const long long settle = st.st_mtim.tv_nsec == 0 ? kWholeSecondSettleNanoseconds : kSettleNanoseconds;
    listing.settled = listing.readable && Nanoseconds(now) - Nanoseconds(st.st_mtim) >= settle;
    return &listing;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The host spelling of one component inside `folder`: an exact name first,
// then a case-folded match; the first candidate when nothing matches.
// `found` tells which.
std::string FirstSpelling(const std::string& part) { return HasHighBytes(part) ? kit::ShiftJisToUtf8(part) : part; }

std::string MatchComponent(const std::string& folder, const std::string& part, bool& found) {
    std::vector<std::string> candidates{FirstSpelling(part)};
    if (HasHighBytes(part)) candidates.push_back(part);
    found = true;
    std::lock_guard<std::mutex> lock(ListingLock);
    const Listing* listing = FolderListing(folder);
    if (listing && !listing->readable) {
        // A folder that may be entered but not listed: names as given.
        for (const auto& name : candidates) {
            if (Exists(folder + "/" + name)) return name;
        }
    } else if (listing) {
        const auto& names = listing->names;
        for (const auto& name : candidates) {
            if (std::binary_search(names.begin(), names.end(), name)) return name;
        }
        for (const auto& name : candidates) {
            for (const auto& entry : names) {
                if (FoldEquals(entry, name)) return entry;
            }
        }
    }
    found = false;
    return candidates.front();
}
}  // namespace

bool IsWritableGamePath(const char* gamePath) {
    std::vector<std::string> parts;
    if (!SplitGamePath(gamePath, parts)) return false;
    if (parts.size() == 1 && FoldEquals(parts[0], "default.dat")) return true;
    return parts.size() >= 1 && FoldEquals(parts[0], "savedata");
}

// exactFirst: try the path as spelled with one check before walking the
// folder listings (worth it for names that are usually there).
static bool Resolve(const std::string& root, const char* gamePath, std::string& out, bool* exists, bool exactFirst) {
    std::vector<std::string> parts;
    if (!SplitGamePath(gamePath, parts)) return false;
    // Plain ASCII names that are there as spelled: the lookup below would
    // pick each of them as it stands, so one check of the whole path does.
    if (exactFirst && std::none_of(parts.begin(), parts.end(), HasHighBytes)) {
        std::string path = root;
        for (const auto& part : parts) (path += '/') += part;
        if (path.size() > kMaxHostPath) return false;
        if (Exists(path)) {
            if (exists) *exists = true;
            out = std::move(path);
            return true;
        }
    }
    std::string path = root;
    bool found = true;
    for (const auto& part : parts) {
        // Below a folder that is not there, names keep their first spelling.
        bool here = false;
        path += '/';
        path += found ? MatchComponent(path.substr(0, path.size() - 1), part, here) : FirstSpelling(part);
        found = here;
        if (path.size() > kMaxHostPath) return false;
    }
    if (exists) *exists = found;
    out = std::move(path);
    return true;
}

bool HostPathUnder(const std::string& root, const char* gamePath, std::string& out, bool* exists) {
    return Resolve(root, gamePath, out, exists, true);
}

static const std::string& RootOf(const char* gamePath) {
    return IsWritableGamePath(gamePath) ? kit::WritableFolder() : kit::GameFolder();
}

bool HostPath(const char* gamePath, std::string& out, bool* exists) {
    return Resolve(RootOf(gamePath), gamePath, out, exists, true);
}

bool ProbeHostPath(const char* gamePath, std::string& out, bool& exists) {
    return Resolve(RootOf(gamePath), gamePath, out, &exists, false);
}

int OpenRegularFile(const std::string& hostPath, int64_t* size) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer.
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    // The status flags were those of the open above: clearing them all
    // leaves the reads blocking.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        ::close(fd);
        return -1;
    }
    if (size) *size = st.st_size;
    return fd;
}

std::FILE* OpenHostFile(const char* gamePath, const char* mode) {
    std::string path;
    if (!mode || !HostPath(gamePath, path)) return nullptr;
    if (std::string_view(mode) != "r" && std::string_view(mode) != "rb") return std::fopen(path.c_str(), mode);
    const int fd = OpenRegularFile(path);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, mode);
    if (!file) ::close(fd);
    return file;
}

void ForgetFolderListings() {
    std::lock_guard<std::mutex> lock(ListingLock);
    Listings().clear();
}
