/*
 * Loads the heroine's pictures file by file into tables of graph handles, where -1 marks an entry
 * still to be loaded and 0 a file that failed. The public loaders lead to StepGroup, which walks a
 * group's layout, loads the first missing file and answers 2 for nothing left to load, 1 for more
 * to do or 0 for stopped. Each group remembers its heroine and is emptied when another is asked
 * for. Some entries copy handles from other groups, so loading order matters. At heroine 1's
 * defeat, LoadPlayerKoSound must empty the down tables before LoadPlayerDamageSprites can fill
 * them.
 */
#include "core/player_sprites.h"

#include "core/game_state.h"
#include "core/loading_view.h"
#include "core/player_sprite_layout.h"
#include "core/sound_objects.h"
#include "kit/graph.h"

#include <cstddef>
#include <cstdio>

using sprite_layout::kGroupTables;
using sprite_layout::kTableShapes;
using sprite_layout::SpriteEntry;
using sprite_layout::SpriteGroup;
using sprite_layout::SpriteTable;

namespace {
// Gives each table as a flat run of ints. The dimensions in PlayerSpriteHandleSet must match
// kTableShapes, since sizes and offsets are taken from the latter.
int* TableBase(PlayerSpriteHandleSet& s, SpriteTable t) {
    switch (t) {
    case SpriteTable::Normal: return &s.normal[0][0];
    case SpriteTable::LegNormal: return &s.legNormal[0][0];
    case SpriteTable::Run: return &s.run[0][0];
    case SpriteTable::LegRun: return &s.legRun[0][0];
    case SpriteTable::Damage: return &s.damage[0][0];
    case SpriteTable::BackDamage: return &s.backDamage[0][0];
    case SpriteTable::Down: return &s.down[0][0];
    case SpriteTable::Flow: return &s.flow[0][0];
    case SpriteTable::Wakeup: return s.wakeup;
    case SpriteTable::Crouch: return &s.crouch[0][0];
    case SpriteTable::Ko: return s.ko;
    case SpriteTable::Ya: return s.ya;
    case SpriteTable::Fly: return s.fly;
    case SpriteTable::Wait0: return s.wait0;
    case SpriteTable::Wait1: return s.wait1;
    case SpriteTable::Punch: return &s.punch[0][0];
    case SpriteTable::Attack: return &s.attack[0][0];
    case SpriteTable::Sliding: return &s.sliding[0][0];
    case SpriteTable::Dash: return &s.dash[0][0];
    case SpriteTable::Rod: return s.rod;
    case SpriteTable::Chant: return &s.chant[0][0];
    case SpriteTable::Magic: return &s.magic[0][0];
    }
    return nullptr;
}

int TableSize(SpriteTable t) {
    const auto& shape = kTableShapes[static_cast<int>(t)];
    return shape.rows * shape.frames;
}

int* TableBase(SpriteTable t) { return TableBase(PlayerSpriteHandles, t); }

// Rows lie one after another: Run has 12 frames a row, so row 2, frame 5 is int 29 of the table.
// Row and frame are not checked.
int& EntryOf(SpriteTable t, int row, int frame) {
    return TableBase(t)[row * kTableShapes[static_cast<int>(t)].frames + frame];
}

PlayerSpriteHandleSet EmptySet() {
    PlayerSpriteHandleSet set;
    for (int t = 0; t < sprite_layout::kSpriteTableCount; ++t) {
        int* base = TableBase(set, static_cast<SpriteTable>(t));
        for (int i = 0; i < TableSize(static_cast<SpriteTable>(t)); ++i) base[i] = -1;
    }
    // A new set names heroine 0 as the holder of every group, although the tables are empty; the
    // -1 entries are what makes StepGroup load them.
    set.groupHeroineA = 0;
    set.groupHeroineB = 0;
    return set;
}

// Groups whose every file entry is loaded and whose every copy holds a
// picture, one bit each: the per-frame step skips their walk until a table
// is emptied (nothing else turns an entry back to -1).
uint32_t WholeGroups = 0;
uint32_t GroupBit(SpriteGroup g) { return 1u << static_cast<int>(g); }

// The group's four bits in one of the two group words.
struct GroupField {
    uint32_t* word;
    int shift;
};
// Eight groups of four bits fill the first word. Action (8) and Rod (9) go to the second, at
// shifts 0 and 4.
GroupField FieldOf(SpriteGroup g) {
    const int n = static_cast<int>(g);
    if (n < 8) return {&PlayerSpriteHandles.groupHeroineA, 4 * n};
    return {&PlayerSpriteHandles.groupHeroineB, 4 * (n - 8)};
}
int GroupHeroine(SpriteGroup g) {
    const GroupField f = FieldOf(g);
    return static_cast<int>((*f.word >> f.shift) & 15u);
}
void SetGroupHeroine(SpriteGroup g, int heroine) {
    const GroupField f = FieldOf(g);
    *f.word = (*f.word & ~(15u << f.shift)) | ((static_cast<uint32_t>(heroine) & 15u) << f.shift);
}

// Deletes the pictures the group holds for `heroine` and empties its tables.
// Copies share their source's picture, which may belong to another group:
// only file entries are deleted.
void EmptyGroup(SpriteGroup g, int heroine) {
    // Clears the marks of all groups, not just this one: Crouch copies from Normal and Flow may
    // copy from Damage, so their copies must be walked again once the source changes.
    WholeGroups = 0;
    // Only heroines 0 and 1 have a layout to delete by; for another value the tables are just set
    // to -1.
    if (heroine == 0 || heroine == 1) {
        sprite_layout::ForEachSpriteEntry(heroine, g, [](const SpriteEntry& e) {
            if (!e.isCopy) DeleteGraphHandle(EntryOf(e.table, e.row, e.frame));
            return true;
        });
    }
    const auto& group = kGroupTables[static_cast<int>(g)];
    for (int k = 0; k < group.count; ++k) {
        int* base = TableBase(group.tables[k]);
        for (int i = 0; i < TableSize(group.tables[k]); ++i) base[i] = -1;
    }
}

// Deletes every picture of a table and empties it.
void DeleteTable(SpriteTable t) {
    WholeGroups = 0;
    int* base = TableBase(t);
    for (int i = 0; i < TableSize(t); ++i) {
        if (base[i] != -1) DeleteGraphHandle(base[i]);
        base[i] = -1;
    }
}

// Loads the entry's file into `slot`; a file that fails leaves 0.
void LoadSpriteFile(int heroine, const SpriteEntry& e, int& slot) {
    char file[32];
    char path[64];
    // A negative number marks a pattern that takes the frame only, such as "ko_%04d.png".
    // Otherwise both go in: heroine 0's Run row 3, frame 0 becomes "run_6_0000.png".
    int n = e.fileNumber < 0 ? std::snprintf(file, sizeof file, e.pattern, e.fileFrame)
                             : std::snprintf(file, sizeof file, e.pattern, e.fileNumber, e.fileFrame);
    if (n > 0 && n < static_cast<int>(sizeof file)) n = std::snprintf(path, sizeof path, "graphic\\P\\%d\\%s", heroine, file);
    const int handle = n > 0 && n < static_cast<int>(sizeof path) ? LoadGraphFile(path, 0) : -1;
    // 0 instead of -1 makes the entry count as done; with -1 the walk would stop at the same file
    // on every step and the group would never be complete.
    slot = handle == -1 ? 0 : handle;
}

// One step of a group's loader.
int StepGroup(SpriteGroup g, int heroine, LOADDRAWER* view) {
    const int held = GroupHeroine(g);
    if (held != heroine) {
        // The old heroine's layout must be used here. Flow's frame 0 is a file for heroine 0 but a
        // copy from Damage for heroine 1, so the wrong layout would delete a Damage picture or
        // leave one undeleted.
        EmptyGroup(g, held);
        SetGroupHeroine(g, heroine);
    }
    if (WholeGroups & GroupBit(g)) return 2;
    bool loaded = false, copiesHeld = true;
    sprite_layout::ForEachSpriteEntry(heroine, g, [&](const SpriteEntry& e) {
        int& slot = EntryOf(e.table, e.row, e.frame);
        if (e.isCopy) {
            // Copies are taken again on every walk, so they follow a source that was reloaded. A
            // source in the same group comes earlier in the walk and is already loaded by then.
            slot = EntryOf(e.sourceTable, e.sourceRow, e.sourceFrame);
            copiesHeld = copiesHeld && slot != -1;
            return true;
        }
        if (slot != -1) return true;
        LoadSpriteFile(heroine, e, slot);
        loaded = true;
        // Stops the walk after one file, so that a call loads at most one picture.
        return false;
    });
    if (!loaded) {
        // A copy whose source is still empty does not hold the group back, but leaves it unmarked,
        // so later calls walk it again until the source is there.
        if (copiesHeld) WholeGroups |= GroupBit(g);
        return 2;
    }
    return StepLoadView(view) ? 1 : 0;
}

using StepLoader = int (*)(int, LOADDRAWER*);
// Same order as SpriteGroup. Normal and Damage come before Crouch and Flow, which copy from them.
constexpr StepLoader kLoaders[] = {
    LoadPlayerAnimNormal, LoadPlayerAnimRun, LoadPlayerAnimDamage, LoadPlayerAnimDown, LoadPlayerAnimFlow,
    LoadPlayerAnimCrouch, LoadPlayerAnimKo,  LoadPlayerAnimYa,     LoadPlayerAnimAction, LoadPlayerAnimRod,
};

// Repeats a loader until its group is complete: 2, or 0 when stopped.
int LoadWholeGroup(StepLoader loader, int heroine, LOADDRAWER* view) {
    for (;;) {
        const int result = loader(heroine, view);
        if (result != 1) return result;
    }
}
}  // namespace

static_assert(sizeof(PlayerSpriteHandleSet::normal) == sizeof(int) * 32);
// The tables of kTableShapes add up to 663 ints, so this catches a struct whose total size no
// longer agrees with the layout.
static_assert(offsetof(PlayerSpriteHandleSet, groupHeroineA) == sizeof(int) * 663);

PlayerSpriteHandleSet PlayerSpriteHandles = EmptySet();
StActiveSound* PlayerKoSound = nullptr;

int LoadPlayerAnimNormal(int heroine, LOADDRAWER* view) { return StepGroup(SpriteGroup::Normal, heroine, view); }
int LoadPlayerAnimRun(int heroine, LOADDRAWER* view) { return StepGroup(SpriteGroup::Run, heroine, view); }
int LoadPlayerAnimDamage(int heroine, LOADDRAWER* view) { return StepGroup(SpriteGroup::Damage, heroine, view); }
int LoadPlayerAnimDown(int heroine, LOADDRAWER* view) { return StepGroup(SpriteGroup::Down, heroine, view); }
int LoadPlayerAnimFlow(int heroine, LOADDRAWER* view) { return StepGroup(SpriteGroup::Flow, heroine, view); }
int LoadPlayerAnimCrouch(int heroine, LOADDRAWER* view) { return StepGroup(SpriteGroup::Crouch, heroine, view); }
int LoadPlayerAnimKo(int heroine, LOADDRAWER* view) { return StepGroup(SpriteGroup::Ko, heroine, view); }
int LoadPlayerAnimYa(int heroine, LOADDRAWER* view) { return StepGroup(SpriteGroup::Ya, heroine, view); }
int LoadPlayerAnimAction(int heroine, LOADDRAWER* view) { return StepGroup(SpriteGroup::Action, heroine, view); }
int LoadPlayerAnimRod(int heroine, LOADDRAWER* view) { return StepGroup(SpriteGroup::Rod, heroine, view); }

// With `all` set, each group is finished before the next. Otherwise the first group with a missing
// file loads that one and the call returns, so the caller repeats it until it gets 2.
int LoadPlayerSprites(int heroine, bool all, LOADDRAWER* view) {
    for (StepLoader loader : kLoaders) {
        const int result = all ? LoadWholeGroup(loader, heroine, view) : loader(heroine, view);
        if (result != 2) return result;
    }
    return 2;
}

int LoadPlayerSpritesLite(int heroine, LOADDRAWER* view) {
    // None of these three groups holds copies, so they can be loaded without the others.
    constexpr StepLoader kLite[] = {LoadPlayerAnimRun, LoadPlayerAnimYa, LoadPlayerAnimRod};
    for (StepLoader loader : kLite) {
        if (LoadWholeGroup(loader, heroine, view) == 0) return 0;
    }
    return 2;
}

int LoadPlayerDamageSprites(int heroine) {
    if (heroine != 1) return 2;
    bool loaded = false;
    sprite_layout::ForEachDefeatSpriteEntry([&](const SpriteEntry& e) {
        int& slot = EntryOf(e.table, e.row, e.frame);
        // Entries that still hold the rod pictures would be passed over here, which is why the
        // tables must have been emptied first. One file is loaded per call: 1 means call again.
        if (slot != -1) return true;
        LoadSpriteFile(heroine, e, slot);
        loaded = true;
        return false;
    });
    return loaded ? 1 : 2;
}

void LoadPlayerKoSound(int heroine) {
    // Empties the tables for the pictures without the rod. The group still names heroine 1, so a
    // step of the Down loader made now would fill them with the rod versions again.
    if (heroine == 1) {
        DeleteTable(SpriteTable::BackDamage);
        DeleteTable(SpriteTable::Down);
    }
    // The sound is created once and kept for later defeats.
    if (PlayerKoSound) return;
    auto* sound = new StActiveSound("sound\\se\\", "Nplayerko", &SeVolume);
    if (RegisterSoundObject(sound)) {
        PlayerKoSound = sound;
    } else {
        delete sound;  // the table is full: tried again at the next defeat
    }
}

// Drops the pictures without the rod. The group is left empty under heroine 1, so its next step
// for her loads the rod versions.
void ReleasePlayerDamageSprites(int heroine) {
    if (heroine != 1) return;
    DeleteTable(SpriteTable::BackDamage);
    DeleteTable(SpriteTable::Down);
    SetGroupHeroine(SpriteGroup::Down, 1);
}

// Forgets the handles without deleting any picture. The marks must go too, or StepGroup would
// report empty groups as complete.
void ResetPlayerSpriteHandles() {
    PlayerSpriteHandles = EmptySet();
    WholeGroups = 0;
}
