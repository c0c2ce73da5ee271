// Which heroine sprite goes where: the tables of the heroine's animations,
// the ten loading groups, and for each heroine the entries of a group in
// loading order, each either a picture file under "graphic\P\<heroine>\" or a
// copy of another entry. The step loaders walk these entries, and the
// placeholder generator writes one file per file entry, so the two always
// agree. Plain C++ with no game dependencies.
#pragma once

#include <cstdint>

namespace sprite_layout {

enum class SpriteTable : uint8_t {
    Normal, LegNormal, Run, LegRun, Damage, BackDamage, Down, Flow, Wakeup, Crouch, Ko,
    Ya, Fly, Wait0, Wait1, Punch, Attack, Sliding, Dash, Rod, Chant, Magic,
};
constexpr int kSpriteTableCount = 22;

// Rows × frames of each table; a flat table is one row.
struct TableShape {
    int rows;
    int frames;
};
constexpr TableShape kTableShapes[kSpriteTableCount] = {
    {8, 4}, {8, 2}, {8, 12}, {8, 12}, {8, 2}, {8, 2}, {4, 4}, {4, 4}, {1, 4}, {8, 7}, {1, 18},
    {1, 13}, {1, 1}, {1, 3}, {1, 4}, {5, 4}, {5, 25}, {5, 2}, {5, 10}, {1, 7}, {8, 3}, {8, 3},
};

// The loading groups, in the order the whole set is loaded. Each remembers
// the heroine whose pictures it holds.
enum class SpriteGroup : uint8_t { Normal, Run, Damage, Down, Flow, Crouch, Ko, Ya, Action, Rod };
constexpr int kSpriteGroupCount = 10;

// The tables each group fills.
struct GroupTables {
    SpriteTable tables[9];
    int count;
};
constexpr GroupTables kGroupTables[kSpriteGroupCount] = {
    {{SpriteTable::Normal, SpriteTable::LegNormal}, 2},
    {{SpriteTable::Run, SpriteTable::LegRun}, 2},
    {{SpriteTable::Damage}, 1},
    {{SpriteTable::BackDamage, SpriteTable::Down}, 2},
    {{SpriteTable::Flow, SpriteTable::Wakeup}, 2},
    {{SpriteTable::Crouch}, 1},
    {{SpriteTable::Ko}, 1},
    {{SpriteTable::Ya}, 1},
    {{SpriteTable::Fly, SpriteTable::Wait0, SpriteTable::Wait1, SpriteTable::Punch, SpriteTable::Attack,
      SpriteTable::Sliding, SpriteTable::Dash, SpriteTable::Chant, SpriteTable::Magic},
     9},
    {{SpriteTable::Rod}, 1},
};

// One entry of a walk: a file, or a copy of the current value of another entry.
struct SpriteEntry {
    SpriteTable table;
    int row;
    int frame;
    bool isCopy;
    SpriteTable sourceTable;  // copies only
    int sourceRow;
    int sourceFrame;
    const char* pattern;  // files only: printf pattern of the file name
    int fileNumber;       // the pattern's first number, or -1 when it takes the frame only
    int fileFrame;
};

namespace detail {
// Heroine 0 is drawn in five directions, kept in rows 0 … 4 from the file
// directions 0, 1, 2, 6 and 7; heroine 1 in all eight.
constexpr int DirectionRows(int heroine) { return heroine == 0 ? 5 : 8; }
constexpr int FileDirection(int heroine, int row) { return heroine == 0 && row >= 3 ? row + 3 : row; }

constexpr SpriteEntry File(SpriteTable t, int row, int frame, const char* pattern, int number, int fileFrame) {
    return {t, row, frame, false, t, 0, 0, pattern, number, fileFrame};
}
constexpr SpriteEntry Copy(SpriteTable t, int row, int frame, SpriteTable from, int fromRow, int fromFrame) {
    return {t, row, frame, true, from, fromRow, fromFrame, nullptr, -1, 0};
}

// rows × frames of files by direction ("x_%d_%04d.png").
template <class Visit>
bool DirectionFiles(Visit& visit, int heroine, SpriteTable t, const char* pattern, int frames) {
    for (int r = 0; r < DirectionRows(heroine); ++r)
        for (int f = 0; f < frames; ++f)
            if (!visit(File(t, r, f, pattern, FileDirection(heroine, r), f))) return false;
    return true;
}

// rows × frames of files by file number ("x_%d_%04d.png").
template <class Visit>
bool NumberedFiles(Visit& visit, SpriteTable t, const char* pattern, int rows, int frames) {
    for (int r = 0; r < rows; ++r)
        for (int f = 0; f < frames; ++f)
            if (!visit(File(t, r, f, pattern, r, f))) return false;
    return true;
}

// A flat run of frames ("x_%04d.png").
template <class Visit>
bool FrameFiles(Visit& visit, SpriteTable t, const char* pattern, int frames) {
    for (int f = 0; f < frames; ++f)
        if (!visit(File(t, 0, f, pattern, -1, f))) return false;
    return true;
}

template <class Visit>
bool NormalGroup(Visit& visit, int heroine) {
    const bool h0 = heroine == 0;
    for (int r = 0; r < DirectionRows(heroine); ++r) {
        for (int f = 0; f < (h0 ? 4 : 2); ++f) {
            const bool copied = h0 ? (r == 1 || r == 2) && f == 3 : r >= 1 && r <= 3 && f == 1;
            const SpriteEntry e = copied ? Copy(SpriteTable::Normal, r, f, SpriteTable::Normal, r, h0 ? 1 : 0)
                                         : File(SpriteTable::Normal, r, f, "normal_%d_%04d.png",
                                                FileDirection(heroine, r), f);
            if (!visit(e)) return false;
        }
    }
    return DirectionFiles(visit, heroine, SpriteTable::LegNormal, "leg_normal_%d_%04d.png", h0 ? 2 : 1);
}

template <class Visit>
bool FlowGroup(Visit& visit, int heroine) {
    if (heroine == 0) {
        if (!NumberedFiles(visit, SpriteTable::Flow, "flow_%d_%04d.png", 2, 3)) return false;
    } else {
        for (int r = 0; r < 4; ++r) {
            if (!visit(Copy(SpriteTable::Flow, r, 0, SpriteTable::Damage, (6 + 2 * r) % 8, 0))) return false;
            for (int f = 1; f <= 2; ++f)
                if (!visit(File(SpriteTable::Flow, r, f, "flow_%d_%04d.png", r, f - 1))) return false;
        }
    }
    for (int n = 0; n < (heroine == 0 ? 2 : 4); ++n)
        if (!visit(File(SpriteTable::Wakeup, 0, n, "wakeup_%d_%04d.png", n, 0))) return false;
    return true;
}

template <class Visit>
bool CrouchGroup(Visit& visit, int heroine) {
    for (int r = 0; r < DirectionRows(heroine); ++r) {
        if (!visit(Copy(SpriteTable::Crouch, r, 0, SpriteTable::Normal, r, 1))) return false;
        for (int f = 1; f <= 6; ++f) {
            SpriteEntry e = File(SpriteTable::Crouch, r, f, "crouch_%d_%04d.png", FileDirection(heroine, r), f - 1);
            if (r == 2 && heroine == 0 && f == 4) e = Copy(SpriteTable::Crouch, r, f, SpriteTable::Crouch, 2, 2);
            if (r == 2 && f >= 5) e = Copy(SpriteTable::Crouch, r, f, SpriteTable::Crouch, 2, 3);
            if (!visit(e)) return false;
        }
    }
    return true;
}

template <class Visit>
bool ActionGroup(Visit& visit, int heroine) {
    if (!FrameFiles(visit, SpriteTable::Fly, "fly_%04d.png", 1)) return false;
    if (heroine == 0) {
        if (!DirectionFiles(visit, heroine, SpriteTable::Punch, "punch_%d_%04d.png", 4)) return false;
        if (!DirectionFiles(visit, heroine, SpriteTable::Attack, "attack_%d_%04d.png", 25)) return false;
        if (!DirectionFiles(visit, heroine, SpriteTable::Sliding, "sliding_%d_%04d.png", 2)) return false;
        if (!DirectionFiles(visit, heroine, SpriteTable::Dash, "dash_%d_%04d.png", 10)) return false;
    }
    if (!DirectionFiles(visit, heroine, SpriteTable::Chant, "chant_%d_%04d.png", 3)) return false;
    if (!DirectionFiles(visit, heroine, SpriteTable::Magic, "magic_%d_%04d.png", 3)) return false;
    if (!FrameFiles(visit, SpriteTable::Wait0, "wait0_%04d.png", 3)) return false;
    return heroine == 0 || FrameFiles(visit, SpriteTable::Wait1, "wait1_%04d.png", 4);
}
}  // namespace detail

// Visits the entries of one group for heroine 0 or 1 in loading order (table
// by table, row by row, frame by frame); `visit(const SpriteEntry&)` returns
// false to stop the walk. False when the walk was stopped; other heroines
// have no entries.
template <class Visit>
bool ForEachSpriteEntry(int heroine, SpriteGroup group, Visit&& visit) {
    using namespace detail;
    if (heroine != 0 && heroine != 1) return true;
    const bool h0 = heroine == 0;
    switch (group) {
    case SpriteGroup::Normal: return NormalGroup(visit, heroine);
    case SpriteGroup::Run:
        return DirectionFiles(visit, heroine, SpriteTable::Run, "run_%d_%04d.png", 12) &&
               DirectionFiles(visit, heroine, SpriteTable::LegRun, "leg_run_%d_%04d.png", 12);
    case SpriteGroup::Damage: return DirectionFiles(visit, heroine, SpriteTable::Damage, "damage_%d_%04d.png", 2);
    case SpriteGroup::Down:
        return DirectionFiles(visit, heroine, SpriteTable::BackDamage,
                              h0 ? "backdamage_%d_%04d.png" : "backdamage_rod_%d_%04d.png", 2) &&
               NumberedFiles(visit, SpriteTable::Down, h0 ? "down_%d_%04d.png" : "down_rod_%d_%04d.png", h0 ? 2 : 4,
                             h0 ? 4 : 3);
    case SpriteGroup::Flow: return FlowGroup(visit, heroine);
    case SpriteGroup::Crouch: return CrouchGroup(visit, heroine);
    case SpriteGroup::Ko: return FrameFiles(visit, SpriteTable::Ko, "ko_%04d.png", h0 ? 18 : 8);
    case SpriteGroup::Ya: return FrameFiles(visit, SpriteTable::Ya, "ya_%04d.png", h0 ? 10 : 13);
    case SpriteGroup::Action: return ActionGroup(visit, heroine);
    case SpriteGroup::Rod: return h0 || FrameFiles(visit, SpriteTable::Rod, "rod_%04d.png", 7);
    }
    return true;
}

// Heroine 1's back-damage and down pictures without her rod, shown after her
// defeat in place of the rod versions.
template <class Visit>
bool ForEachDefeatSpriteEntry(Visit&& visit) {
    using namespace detail;
    return DirectionFiles(visit, 1, SpriteTable::BackDamage, "backdamage_%d_%04d.png", 2) &&
           NumberedFiles(visit, SpriteTable::Down, "down_%d_%04d.png", 4, 3);
}

}  // namespace sprite_layout
