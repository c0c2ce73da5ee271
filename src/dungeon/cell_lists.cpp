// The per-cell character lists: every character on the floor is listed in
// the list of its column and half-cell row, so that area queries, the row
// drawing and the minimap scan only the cells around a point. Each
// character remembers the list that holds it, so it can always be taken out
// of it, however it was moved.
#include "dungeon/cell_lists.h"

#include "characters/char_state.h"
#include "dungeon/cell_math.h"
#include "dungeon/session.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {
// Takes the entry at `index` out: the entries behind it move up, the last
// becomes null.
void RemoveAt(CharState** list, int index) {
    for (int i = index; i + 1 < kCellListCapacity; ++i) list[i] = list[i + 1];
    list[kCellListCapacity - 1] = nullptr;
}

// Zeroes a block of private anonymous memory (the heap): the whole pages in
// it are handed back to the system, which gives them again zero-filled and
// only when written; the ends are cleared by hand.
void ClearLargeBlock(void* block, size_t size) {
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<uintptr_t>(block);
    const uintptr_t end = begin + size;
    const uintptr_t first = (begin + page - 1) & ~(page - 1);
    const uintptr_t last = end & ~(page - 1);
    if (page == 0 || (page & (page - 1)) != 0 || last <= first ||
        madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED) != 0) {
        std::memset(block, 0, size);
        return;
    }
    std::memset(block, 0, first - begin);
    std::memset(reinterpret_cast<void*>(last), 0, end - last);
}

uint8_t& CountOf(DungeonSession& s, int column, int halfRow) {
    return s.cellListCounts[column + kCellListColumnOffset][halfRow + kCellListRowOffset];
}

void Unlist(DungeonSession& s, CharState* c) {
    if (!c->listed) return;
    c->listed = false;
    CharState** list = s.CellList(c->listedColumn, c->listedHalfRow);
    if (!list) return;
    for (int i = 0; i < kCellListCapacity && list[i]; ++i) {
        if (list[i] == c) {
            RemoveAt(list, i);
            --CountOf(s, c->listedColumn, c->listedHalfRow);
            return;
        }
    }
}

void List(DungeonSession& s, CharState* c, int column, int halfRow) {
    if (!s.IsCellListInUse(column, halfRow)) return;
    CharState** list = s.CellList(column, halfRow);
    for (int i = 0; i < kCellListCapacity; ++i) {
        if (list[i] == c) return;
        if (!list[i]) {
            list[i] = c;
            ++CountOf(s, column, halfRow);
            c->listed = true;
            c->listedColumn = column;
            c->listedHalfRow = halfRow;
            return;
        }
    }
    // A full list drops the newcomer until its next move.
}
}  // namespace

CharState** DungeonSession::CellList(int column, int halfRow) {
    const int c = column + kCellListColumnOffset;
    const int r = halfRow + kCellListRowOffset;
    if (c < 0 || c >= kCellListColumns || r < 0 || r >= kCellListRows) return nullptr;
    return cellLists[c][r];
}

bool DungeonSession::IsCellListInUse(int column, int halfRow) const {
    const int c = column + kCellListColumnOffset;
    const int r = halfRow + kCellListRowOffset;
    if (c < 0 || c >= kCellListColumns || r < 0 || r >= kCellListRows) return false;
    return column < width + kCellListColumnOffset && halfRow < 2 * height + kCellListRowOffset;
}

void DungeonSession::MoveCharacterInCells(CharState* character, int oldColumn, int oldHalfRow, int newColumn,
                                          int newHalfRow, bool force) {
    if (!character) return;
    if (!force && oldColumn == newColumn && oldHalfRow == newHalfRow) return;
    Unlist(*this, character);
    List(*this, character, newColumn, newHalfRow);
}

void DungeonSession::SwapCharactersInCell(CharState* a, CharState* b) {
    if (!a || !b) return;
    const int column = CellOf(a->x);
    const int halfRow = CellOf(2.0 * a->y);
    if (CellOf(b->x) != column || CellOf(2.0 * b->y) != halfRow) return;
    CharState** list = CellList(column, halfRow);
    if (!list) return;
    int bAt = -1;
    for (int i = 0; i < kCellListCapacity && list[i]; ++i) {
        if (list[i] == b) bAt = i;
        if (list[i] == a) {
            if (bAt >= 0) std::swap(list[i], list[bAt]);
            return;
        }
    }
}

void DungeonSession::ClearCellLists() {
    ClearLargeBlock(cellLists, sizeof cellLists);
    std::memset(cellListCounts, 0, sizeof cellListCounts);
}

void DungeonSession::ResetCharacters(bool keepHeroine) {
    ClearCellLists();
    for (CharState* c : characters) {
        if (c) c->listed = false;
    }
    CharState* heroine = characters[0];
    for (int i = 1; i < kSessionCharacterCount; ++i) {
        CharState* c = characters[i];
        if (!c) continue;
        // The heroine stays: she must not keep a target that is gone.
        if (heroine) heroine->ForgetCharacter(this, c);
        delete c;
        characters[i] = nullptr;
    }
    bossTable = BossTable{};
    if (keepHeroine && heroine) List(*this, heroine, CellOf(heroine->x), CellOf(2.0 * heroine->y));
}

void DungeonSession::RemoveCharacter(CharState* character) {
    if (!character) return;
    Unlist(*this, character);
    for (int i = 0; i < kSessionCharacterCount; ++i) {
        CharState* other = characters[i];
        if (other && other != character && i != character->id) other->ForgetCharacter(this, character);
    }
    if (character->id == 0) player = nullptr;
    for (int i = 0; i < kSessionCharacterCount; ++i) {
        if (characters[i] == character) {
            delete character;
            characters[i] = nullptr;
            return;
        }
    }
}

bool CompareCharactersByDepth(const CharState* a, const CharState* b) {
    if (!a || !b) return a && !b;
    return a->z < b->z;
}

void SortCharactersByDepth(CharState** list, int count) {
    if (!list || count <= 1) return;
    std::stable_sort(list, list + count, CompareCharactersByDepth);
}
