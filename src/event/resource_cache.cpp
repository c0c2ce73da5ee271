/*
 * Keeps named handles in a vector ordered by use and rebuilds composed pictures in place. Insert,
 * Touch and PinToFront reorder entries by rotating part of the vector, so an index or reference
 * obtained earlier may then mean another entry. Lookups and UsedCount stop at the first handle of
 * -1, which is why removal and clearing close gaps. Handles pushed out of a full cache wait in
 * givenAway_ until ClearFrom gets a release function.
 */
#include "event/resource_cache.h"

#include "event/event_system.h"
#include "kit/graph.h"
#include "script/text_tests.h"

#include <algorithm>
#include <climits>
#include <exception>

namespace {
std::string StoredName(const char* name) {
    std::string s(name);
    // '/' (0x2F) is never the second byte of a double-byte character.
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
}

bool IsEmptyName(const char* name) { return name == nullptr || name[0] == '\0'; }
}  // namespace

void EvResourceCache::Init(int n) {
    entries_.clear();
    entries_.shrink_to_fit();
    // Set again only after resize succeeds, so an exception leaves the cache refusing work.
    capacity_ = 0;
    loads = overflows = 0;
    pinned = 0;
    if (n <= 0) return;
    try {
        entries_.resize(static_cast<size_t>(n));
        capacity_ = n;
    } catch (const std::exception&) {  // bad_alloc or length_error: no cache at all
        entries_.clear();
    }
}

void EvResourceCache::Free() {
    entries_.clear();
    entries_.shrink_to_fit();
    capacity_ = 0;
}

int EvResourceCache::PinBound() const { return std::clamp(pinned, 0, capacity_); }

void EvResourceCache::Clear(EvCacheEntry& e) {
    e.name.clear();
    e.handle = -1;
    e.composed = false;
}

int EvResourceCache::UsedCount() const {
    int n = 0;
    while (n < capacity_ && entries_[static_cast<size_t>(n)].handle != -1) ++n;
    return n;
}

int EvResourceCache::Insert(int handle, const char* name) {
    if (capacity_ <= 0 || IsEmptyName(name) || handle == -1) return -1;
    int i = UsedCount();
    if (i < capacity_) {
        ++loads;
    } else {
        ++overflows;
        i = capacity_ - 1;
        const int old = entries_[static_cast<size_t>(i)].handle;
        // Storing the same handle again must not queue it, as the entry still uses it.
        if (old != handle) givenAway_.push_back(old);
    }
    EvCacheEntry& e = entries_[static_cast<size_t>(i)];
    e.handle = handle;
    e.name = StoredName(name);
    e.composed = false;  // the caller marks a composed picture
    const int front = PinBound();
    MoveToFront(i);
    // With 5 used and 2 pinned, the newcomer goes from 5 to 2; with 7 pinned, it stays at 5.
    return front < i ? front : i;
}

void EvResourceCache::MoveToFront(int i) {
    const int front = PinBound();
    if (i <= front || i >= capacity_) return;
    // Rotates one place: A B C D with front 1 and i 3 becomes A D B C.
    std::rotate(entries_.begin() + front, entries_.begin() + i, entries_.begin() + i + 1);
}

// The entry must be in use: a free one at index 0 would end each search at once. Pinning an
// already pinned entry raises the count again.
void EvResourceCache::PinToFront(int i) {
    if (i < 0 || i >= capacity_) return;
    std::rotate(entries_.begin(), entries_.begin() + i, entries_.begin() + i + 1);
    pinned = std::max(pinned, 0);
    if (pinned < INT_MAX) ++pinned;
}

int EvResourceCache::Touch(const char* name) {
    if (capacity_ <= 0 || IsEmptyName(name)) return 0;
    for (int i = 0; i < capacity_ && entries_[static_cast<size_t>(i)].handle != -1; ++i) {
        if (PathEquals(entries_[static_cast<size_t>(i)].name.c_str(), name)) {
            MoveToFront(i);
            return i;
        }
    }
    return -1;
}

int EvResourceCache::Find(const char* name) const {
    if (capacity_ <= 0 || IsEmptyName(name)) return -1;
    for (int i = 0; i < capacity_ && entries_[static_cast<size_t>(i)].handle != -1; ++i) {
        const EvCacheEntry& e = entries_[static_cast<size_t>(i)];
        if (PathEquals(e.name.c_str(), name)) return e.handle;
    }
    return -1;
}

void EvResourceCache::RemoveAt(int i) {
    if (i < 0 || i >= capacity_) return;
    // Carries the removed entry to the back, where it is cleared, so no gap opens among the used
    // ones. The pin count is not lowered.
    std::rotate(entries_.begin() + i, entries_.begin() + i + 1, entries_.end());
    Clear(entries_.back());
}

int EvResourceCache::ClearFrom(CacheReleaseFn release, int i) {
    if (capacity_ <= 0) return 0;
    i = std::clamp(i, 0, capacity_ - 1);
    const int used = UsedCount();
    int released = 0;
    int keep = i;  // entries a release refused slide forward, so used entries stay contiguous
    for (int k = i; k < used; ++k) {
        EvCacheEntry& e = entries_[static_cast<size_t>(k)];
        if (release != nullptr && release(e.handle, 0) == -1) {
            // Entries from keep to k - 1 are already cleared, so the swap moves a free one back.
            // With handles 5, 6, 7 and 6 refused, 6 ends at index 0 and the rest are free.
            if (keep != k) std::swap(entries_[static_cast<size_t>(keep)], e);
            ++keep;
            continue;
        }
        if (release != nullptr) ++released;
        Clear(e);
    }
    if (release != nullptr) {
        for (int h : givenAway_) {
            // A handle may have been inserted again since it was pushed out; the entry holding it
            // then remains responsible for its release.
            const bool stillCached = std::any_of(entries_.begin(), entries_.end(),
                                                 [h](const EvCacheEntry& e) { return e.handle == h; });
            if (!stillCached) release(h, 0);
        }
        givenAway_.clear();
    }
    loads = 0;
    pinned = std::min(pinned, i);
    return released;
}

void EvResourceCache::Report(const char* /*label*/) {
    loads = 0;
    overflows = 0;
}

void ReloadEventPictures(EventSystem& events, const PictureComposer& composer) {
    EvResourceCache& cache = events.pictureCache;
    // i advances only past an entry that stays, because RemoveAt brings the next one to the same
    // index.
    for (int i = 0; i < cache.capacity();) {
        EvCacheEntry& e = cache[i];
        if (!e.composed) {
            ++i;
            continue;
        }
        const int old = e.handle;
        const int fresh = old == -1 || !composer ? -1 : composer(e.name.c_str());
        if (fresh == -1) {
            // Nothing else would release the handle of a removed entry.
            cache.RemoveAt(i);
            if (old != -1) DeleteGraphHandle(old);
            continue;  // the next entry moved into this place
        }
        // Pictures are switched to the new handle before the old one is deleted, so those updated
        // here never refer to a deleted graph.
        for (EvPicture& p : events.pictures) {
            switch (p.state) {
                case kPicImage: case kPicBackground:
                    if (p.content.previousImage == old) p.content.previousImage = fresh;
                    [[fallthrough]];
                case kPicSmallWindow: case kPicAnimation:
                    if (p.content.image == old) p.content.image = fresh;
                    break;
                default:
                    break;
            }
        }
        e.handle = fresh;
        // A composer may return the same handle, which must then survive.
        if (fresh != old) DeleteGraphHandle(old);
        ++i;
    }
}
