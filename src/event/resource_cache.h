// The event system's two most-recently-used caches from a file name to a kit
// handle: pictures (48 entries) and sounds (24). The pre-load scan of an
// event file inserts what the coming commands will use; the commands look
// handles up by name. Used entries stay contiguous from entry 0 and every
// search stops at the first free one. The first `pinned` entries are pinned:
// moving an entry to the front puts it behind them.
//
// Names compare as paths (case kept, '/' equal to '\', a name ending at a
// blank or line end) and are stored whole with every '/' turned into '\'.
//
// A full cache gives its last (least recently used) entry to the newcomer.
// The handle it held may still be shown by a picture, so it is not released
// then: the cache keeps it aside and releases it at the next ClearFrom that
// has a release function (the event chain's end clears both caches before
// they are freed).
#pragma once

#include <functional>
#include <string>
#include <vector>

class EventSystem;

constexpr int kPictureCacheSize = 48;
constexpr int kSoundCacheSize = 24;

struct EvCacheEntry {
    std::string name;   // empty when free
    int handle = -1;    // -1: the entry is free
    bool composed = false;  // composed in memory: rebuilt after a graphics reset
};

// The kit's delete functions have this form: release(handle, 0) → 0, or -1
// when the handle cannot be released (the entry then stays).
using CacheReleaseFn = int (*)(int handle, int flag);

class EvResourceCache {
public:
    // n entries, all free; counters and pins 0. A failed allocation leaves
    // capacity 0, so every later call refuses.
    void Init(int n);
    // Drops the entries (capacity 0); the handles are not released.
    void Free();

    // Stores the handle under the name in the first free entry (loads + 1)
    // or, when full, in the last one (overflows + 1), then moves it to the
    // front behind the pinned entries. Returns the index where it now stands;
    // -1 (nothing stored) for no capacity, an empty name or handle -1.
    int Insert(int handle, const char* name);
    // Entry i moves to the first unpinned place, the entries between move
    // back one; only for pinned < i < capacity.
    void MoveToFront(int i);
    // Entry i moves to the very front and becomes pinned (pinned + 1): the
    // pre-load keeps backgrounds in front of the pictures that follow.
    void PinToFront(int i);
    // The first entry of that name moves to the front; its old index, -1
    // when unknown, 0 for an empty name or no capacity.
    int Touch(const char* name);
    // The handle of the first entry of that name, without moving it; -1 when
    // unknown, for an empty name or no capacity.
    int Find(const char* name) const;
    // The entries after i move forward one place; the last becomes free. The
    // handle is not released.
    void RemoveAt(int i);
    // Releases and clears the entries from i (held to 0 … capacity − 1) up to
    // the first free one; a release reporting -1 keeps its entry. Without a
    // release function entries are only cleared. Handles given away by a full
    // cache are released too (not counted). loads = 0, pinned = min(pinned,
    // i). Returns how many entries were released.
    int ClearFrom(CacheReleaseFn release, int i);
    // The load report; the counters start again from 0. (Its lines are for a
    // debug console this edition never has.)
    void Report(const char* label);

    int capacity() const { return capacity_; }
    // Entry i, 0 ≤ i < capacity.
    EvCacheEntry& operator[](int i) { return entries_[static_cast<size_t>(i)]; }
    const EvCacheEntry& operator[](int i) const { return entries_[static_cast<size_t>(i)]; }
    // Entries in use (they stand at the front).
    int UsedCount() const;
    // Handles given away by the full cache and not released yet.
    const std::vector<int>& GivenAway() const { return givenAway_; }

    unsigned char loads = 0;      // inserted into a free entry since the last report
    unsigned char overflows = 0;  // inserted into a full cache since the last report
    // Entries 0 … pinned − 1 are pinned. The pre-load raises it freely; the
    // cache reads it only as a bound held to 0 … capacity.
    int pinned = 0;

private:
    int PinBound() const;
    void Clear(EvCacheEntry& e);

    std::vector<EvCacheEntry> entries_;
    int capacity_ = 0;
    std::vector<int> givenAway_;
};

// Rebuilds the composed pictures after the graphics device was reset: each
// composed entry is composed anew from its name; the pictures in states 1,
// 2, 6 and 7 that showed the old handle (as image or previous image) take the
// new one and the old handle is deleted. A composed entry that cannot be
// rebuilt is removed (its handle deleted) and the entry that moves into its
// place is examined next. Pictures loaded from files are left as they are.
using PictureComposer = std::function<int(const char* name)>;
void ReloadEventPictures(EventSystem& events, const PictureComposer& composer);
