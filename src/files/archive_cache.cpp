// The cache of open archives: an archive is opened once and stays open,
// with its tables in memory, until the cache is full or the kit ends.
#include "files/archive_cache.h"

#include "files/archive_set.h"
#include "files/archive_settings.h"
#include "files/host_path.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <set>
#include <sys/stat.h>

namespace {
std::array<std::unique_ptr<ArchiveCacheEntry>, kMaxCachedArchives> Cache;

int Take(int index) {
    ++Cache[index]->Uses;
    return index;
}

bool IsRegularFile(const std::string& host) {
    struct stat st {};
    return ::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// One line on stderr the first time an archive that is there cannot be
// opened; the game then reads as if it were not there.
void ReportSkipped(const std::string& host, const std::string& gamePath, const char* why) {
    static std::set<std::string> reported;
    if (reported.insert(host).second) std::fprintf(stderr, "archive skipped: %s (%s)\n", gamePath.c_str(), why);
}

int CountCached() {
    return static_cast<int>(std::count_if(Cache.begin(), Cache.end(), [](const auto& e) { return e != nullptr; }));
}
}  // namespace

std::recursive_mutex& ArchiveStateLock() {
    static std::recursive_mutex lock;
    return lock;
}

int OpenCachedArchive(int hint, const std::string& gamePath) {
    std::string host;
    bool exists = false;
    // A search without a hint mostly asks after archives that are not there.
    const bool resolved = hint >= 0 ? HostPath(gamePath.c_str(), host, &exists)
                                    : ProbeHostPath(gamePath.c_str(), host, exists);
    if (!resolved || !exists) return -1;
    if (hint >= 0 && hint < kMaxCachedArchives && Cache[hint] && Cache[hint]->HostPath == host) return Take(hint);
    for (int i = 0; i < kMaxCachedArchives; ++i) {
        if (Cache[i] && Cache[i]->HostPath == host) return Take(i);
    }
    if (CountCached() == kMaxCachedArchives) CloseUnusedArchives();
    const auto free = std::find(Cache.begin(), Cache.end(), nullptr);
    if (free == Cache.end()) return IsRegularFile(host) ? kCacheFull : -1;
    auto entry = std::make_unique<ArchiveCacheEntry>();
    const char* why = nullptr;
    if (OpenArchiveFile(entry->Data, gamePath.c_str(), ArchiveKeyString(), &why) != 0) {
        if (IsRegularFile(host)) ReportSkipped(host, gamePath, why);
        return -1;
    }
    entry->HostPath = std::move(host);
    *free = std::move(entry);
    return Take(static_cast<int>(free - Cache.begin()));
}

ArchiveCacheEntry* CachedArchive(int index) {
    return index >= 0 && index < kMaxCachedArchives ? Cache[index].get() : nullptr;
}

void DropArchiveUse(int index) {
    if (ArchiveCacheEntry* entry = CachedArchive(index); entry && entry->Uses > 0) --entry->Uses;
}

void CloseUnusedArchives() {
    for (auto& entry : Cache) {
        if (entry && entry->Uses <= 0) {
            CloseArchive(entry->Data);
            entry.reset();
        }
    }
}

void CloseAllArchives() {
    for (auto& entry : Cache) {
        if (entry) CloseArchive(entry->Data);
        entry.reset();
    }
    ForgetLastArchive();
}

int ReleaseArchiveCache() {
    ArchiveGuard guard(ArchiveStateLock());
    CloseUnusedArchives();
    return 0;
}

int CachedArchiveCount() {
    ArchiveGuard guard(ArchiveStateLock());
    return CountCached();
}

int ArchiveUseCount(const char* archiveGamePath) {
    ArchiveGuard guard(ArchiveStateLock());
    std::string host;
    if (!archiveGamePath || !HostPath(archiveGamePath, host)) return -1;
    for (const auto& entry : Cache) {
        if (entry && entry->HostPath == host) return entry->Uses;
    }
    return -1;
}
