/*
 * Fills tables of picture handles from lists of file groups. LoadImageGroups builds a name for an
 * entry, loads it through LoadGraphicEntry and steps the progress view, whose refusal ends the
 * loading early. An entry's old picture is deleted before its replacement is loaded, and -1 marks
 * an entry without a picture.
 */
#include "core/graphic_loading.h"

#include "core/graphic_tables.h"
#include "core/loading_view.h"
#include "kit/graph.h"

#include <algorithm>
#include <cstdio>

namespace {
// The sizes belong together: a name of up to 55 characters, the 8 of "graphic\" and the closing
// zero fill exactly 64.
constexpr int kPathSize = 64;
constexpr int kNameSize = 56;

// Formats a group's file name for the outer index j and inner number n;
// false when it does not fit.
bool FormatGroupName(char (&name)[kNameSize], const ImageFileGroup& g, int j, int n) {
    int written;
    // A single-number pattern must get n as its first argument; passing j there would print the
    // outer index instead.
    if (g.outer > 1) {
        written = std::snprintf(name, sizeof name, g.pattern, j, n);
    } else {
        written = std::snprintf(name, sizeof name, g.pattern, n);
    }
    return written >= 0 && written < kNameSize;
}
}  // namespace

bool MakeGraphicPath(char* out, int outSize, const char* name) {
    if (!out || outSize <= 0) return false;
    out[0] = '\0';
    if (!name) return false;
    const int written = std::snprintf(out, static_cast<size_t>(outSize), "graphic\\%s", name);
    // snprintf returns the full length it wanted, so a result of outSize or more means the path
    // was cut; it is emptied rather than left pointing at another file.
    if (written < 0 || written >= outSize) {
        out[0] = '\0';
        return false;
    }
    return true;
}

void DeleteGraphEntry(int& handle) {
    DeleteGraphHandle(handle, 0);
    handle = -1;
}

void LoadGraphicEntry(int& handle, const char* name) {
    // Deleting first leaves the entry at -1 if the path cannot be built.
    DeleteGraphEntry(handle);
    char path[kPathSize];
    if (MakeGraphicPath(path, sizeof path, name)) handle = LoadGraphFile(path, 0);
}

void LoadDividedGraphicEntry(int* handles, const char* name, int total, int across, int down, int cellW,
                             int cellH) {
    for (int i = 0; i < total; ++i) DeleteGraphEntry(handles[i]);
    char path[kPathSize];
    if (MakeGraphicPath(path, sizeof path, name)) {
        LoadDividedGraphFile(path, total, across, down, cellW, cellH, handles, 1);
    }
}

bool LoadImageGroups(LOADDRAWER* view, const ImageFileGroup* groups, int count) {
    for (int k = 0; k < count; ++k) {
        const ImageFileGroup& g = groups[k];
        if (g.flags & kSplitOffBefore) SetGraphTextureSplit(0);
        for (int j = 0; j < g.outer; ++j) {
            for (int i = 0; i < g.inner; ++i) {
                // Entries run row by row: with inner 3, j = 1 and i = 2 fill entry 5.
                int& entry = g.handles[j * g.inner + i];
                char name[kNameSize];
                if (FormatGroupName(name, g, j, g.first + i)) {
                    LoadGraphicEntry(entry, name);
                } else {
                    // The old picture goes even without a usable name, so the entry does not keep
                    // a stale one.
                    DeleteGraphEntry(entry);
                }
                if ((g.flags & (kStepOnce | kNoStep)) == 0 && !StepLoadView(view)) return false;
            }
        }
        if (g.flags & kSplitOnAfter) SetGraphTextureSplit(1);
        if ((g.flags & kStepOnce) && !StepLoadView(view)) return false;
    }
    return true;
}

void ClearImageGroups(const ImageFileGroup* groups, int count) {
    for (int k = 0; k < count; ++k) {
        // Meant for entries holding no live picture, since an overwritten handle can no longer be
        // deleted through its table.
        std::fill_n(groups[k].handles, groups[k].outer * groups[k].inner, -1);
    }
}
