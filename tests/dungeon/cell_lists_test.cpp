/*
 * Puts dummy characters on an open 180 by 180 floor and checks the session's lists of who stands
 * in which half cell. A list is addressed by column and half row, so a y of 20.25 belongs to half
 * row 40. Spawn enters a character in the session's table and in its list; the tests then move,
 * remove, search or clear, and look at the lists directly. The heroine is listed only where a test
 * or a reset does it.
 */
#include "session_fixture.h"

#include "characters/char_state.h"
#include "characters/player_stats.h"
#include "dungeon/cell_lists.h"
#include "dungeon/floor_cells.h"
#include "support/test_character.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace testing_dungeon;

namespace {
class Dummy : public TestCharacter {
public:
    const CharState* forgotten = nullptr;
    // Notes who was removed before CharState does its own part, so a test can tell that the notice
    // arrived.
    void ForgetCharacter(DungeonSession* s, const CharState* removed) override {
        forgotten = removed;
        CharState::ForgetCharacter(s, removed);
    }
};

class CellListsTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        MakeFloor(180, 180, kCellRoad);
        // The kind limits given to Find are compared with this number: 0 to 10000 admits 100, 101
        // to 200 does not.
        enemyStats_.ownerId = 100;
        PlayerStatBlock.ownerId = -1;
        S().sightRanges[3] = 6;
        Player& h = *S().player;
        h.hp = 10;
        h.x = 50.5;
        h.y = 50.25;
    }
    Dummy* Spawn(int id, double x, double y) {
        auto* c = new Dummy;
        c->id = id;
        c->stats = &enemyStats_;
        c->hp = 10;
        c->x = x;
        c->y = y;
        S().characters[id] = c;
        List(c);
        return c;
    }
    void List(CharState* c) {
        // The old place is passed as 0, 0, which may equal the new one. The final true makes the
        // call list the character even then.
        S().MoveCharacterInCells(c, 0, 0, static_cast<int>(std::floor(c->x)), static_cast<int>(std::floor(2 * c->y)),
                                 true);
    }
    CharState** ListAt(int column, int halfRow) { return S().CellList(column, halfRow); }
    // Scans the whole table instead of the expected half cell, so stale and double entries are
    // counted too.
    int EntriesOf(const CharState* c) {
        int n = 0;
        for (int col = 0; col < kCellListColumns; ++col) {
            for (int row = 0; row < kCellListRows; ++row) {
                for (CharState* e : S().cellLists[col][row]) n += e == c ? 1 : 0;
            }
        }
        return n;
    }
    int Find(double x, double y, double radius, int maxCount = 63, int sideLimit = 0, int low = 0, int high = 10000) {
        // The results start as a non-null filler, so a null found afterwards was written by the
        // query and not left over.
        found_.assign(maxCount, reinterpret_cast<CharState**>(1));
        return S().FindCharactersInArea(found_.data(), maxCount, false, sideLimit, low, high, nullptr, x, y, 0.0,
                                        0.0, 0.0, radius, 0.0);
    }

    CharStateDB enemyStats_;
    std::vector<CharState**> found_;
};
}  // namespace

TEST_F(CellListsTest, AFullHalfCellDropsTheNewcomerUntilItMoves) {
    std::vector<Dummy*> crowd;
    // One character more than a list holds: the last one stays in the session's table but gets no
    // entry.
    for (int i = 0; i < kCellListCapacity + 1; ++i) crowd.push_back(Spawn(10 + i, 20.5, 20.25));
    EXPECT_EQ(EntriesOf(crowd.back()), 0);
    EXPECT_FALSE(crowd.back()->listed);
    S().MoveCharacterInCells(crowd.back(), 20, 40, 21, 40, false);
    EXPECT_EQ(ListAt(21, 40)[0], crowd.back());
    // Removal closes the gap and keeps the order: entry 4 moves down to 3, and the last place
    // becomes null.
    S().RemoveCharacter(crowd[3]);
    EXPECT_EQ(ListAt(20, 40)[3], crowd[4]);
    EXPECT_EQ(ListAt(20, 40)[kCellListCapacity - 1], nullptr);
}

TEST_F(CellListsTest, MovesWithinTheSameHalfCell) {
    Dummy* a = Spawn(10, 5.5, 5.25);
    Dummy* b = Spawn(11, 5.5, 5.25);
    S().MoveCharacterInCells(a, 5, 10, 5, 10, false);
    EXPECT_EQ(ListAt(5, 10)[0], a);
    // With true the character is taken out and appended, so a ends up behind b; with false the
    // order was left alone.
    S().MoveCharacterInCells(a, 5, 10, 5, 10, true);
    EXPECT_EQ(ListAt(5, 10)[0], b);
    EXPECT_EQ(ListAt(5, 10)[1], a);
    S().SwapCharactersInCell(b, a);  // b already first: nothing
    EXPECT_EQ(ListAt(5, 10)[0], b);
    // The first argument is meant to stand ahead. Here a is behind b, so the two change places.
    S().SwapCharactersInCell(a, b);
    EXPECT_EQ(ListAt(5, 10)[0], a);
    EXPECT_EQ(ListAt(5, 10)[1], b);
}

TEST_F(CellListsTest, RemovalFindsCharactersMovedBehindTheListsBack) {
    Dummy* watcher = Spawn(12, 30.5, 30.5);
    Dummy* moved = Spawn(10, 10.5, 10.5);
    watcher->target = moved;
    moved->x = 90.0;  // warped by assignment
    moved->y = 90.0;
    // The position now points to column 90, half row 180, but the entry is still in column 10,
    // half row 21. Removal has to find it there, or the list would keep a pointer to a removed
    // character.
    S().RemoveCharacter(moved);
    EXPECT_EQ(EntriesOf(moved), 0);
    EXPECT_EQ(S().characters[10], nullptr);
    EXPECT_EQ(watcher->forgotten, moved);
    EXPECT_EQ(watcher->target, nullptr);
    S().RemoveCharacter(nullptr);
}

TEST_F(CellListsTest, AreaQueryRadiusRules) {
    Spawn(10, 52.5, 50.5);
    Spawn(11, 55.0, 50.5);
    // The distances are 2.0 and 4.5, so a radius of 3 takes the first character only, while the
    // sight range of 6 takes both.
    EXPECT_EQ(Find(50.5, 50.5, 3.0), 1);
    EXPECT_EQ(*found_[0], S().characters[10]);
    EXPECT_EQ(found_[1], nullptr);
    EXPECT_EQ(Find(50.5, 50.5, -5.0), 2);  // the sight range, 6
    EXPECT_EQ(Find(50.5, 50.5, -100.0, 4), 0);
    for (CharState** e : found_) EXPECT_EQ(e, nullptr);
    EXPECT_EQ(Find(50.5, 50.5, 0.0), 0);
    // Kinds outside the range are not candidates.
    EXPECT_EQ(Find(50.5, 50.5, 6.0, 63, 0, 101, 200), 0);
    // Both characters are within 6, but the result has room for one, and the count stops there.
    EXPECT_EQ(Find(50.5, 50.5, 6.0, 1), 1);
}

TEST_F(CellListsTest, TheHeroineAloneWithoutKinds) {
    Spawn(10, 50.5, 50.5);
    List(S().player);
    // The enemy is just as near, but its kind 100 is outside 0 to 0. The heroine is admitted by
    // the side argument, not by a kind.
    EXPECT_EQ(Find(50.5, 50.5, 2.0, 63, 1, 0, 0), 1);
    EXPECT_EQ(*found_[0], S().characters[0]);
    EXPECT_EQ(Find(58.5, 50.5, 2.0, 63, 1, 0, 0), 0);  // she is still tested for distance
    EXPECT_EQ(Find(50.5, 50.5, 2.0, 63, 0, 0, 0), 0);
    // The heroine's side by id, with the enemies.
    EXPECT_EQ(Find(50.5, 50.5, 2.0, 63, 1, 100, 101), 2);
    S().player->Downed = 1;
    EXPECT_EQ(Find(50.5, 50.5, 2.0, 63, 1, 0, 0), 0);
}

TEST_F(CellListsTest, WideQueriesAtTheCornersStayInTheLists) {
    Spawn(10, 0.5, 0.5);
    Spawn(11, 179.5, 179.5);
    // From 0.5 a radius of 40 reaches down to -39.5, where no column exists, so the search has to
    // be limited to the table.
    EXPECT_EQ(Find(0.5, 0.5, 40.0), 1);
    EXPECT_EQ(Find(179.5, 179.5, 40.0), 1);
    EXPECT_EQ(Find(-19.5, 219.0, 40.0), 0);
    EXPECT_EQ(Find(1.0e9, -1.0e9, 40.0), 0);
}

TEST_F(CellListsTest, ResetKeepsOnlyTheHeroine) {
    Dummy* enemy = Spawn(10, 5.5, 5.5);
    (void)enemy;
    S().bossTable.bossSlots[0] = 10;
    S().ResetCharacters(true);
    EXPECT_EQ(S().characters[10], nullptr);
    EXPECT_EQ(S().bossTable.bossSlots[0], -1);
    EXPECT_EQ(ListAt(50, 100)[0], S().player);
    // With false she loses her list entry too, but she stays in the session's table.
    S().ResetCharacters(false);
    EXPECT_EQ(ListAt(50, 100)[0], nullptr);
    EXPECT_NE(S().characters[0], nullptr);
}

TEST_F(CellListsTest, DepthOrderIsStable) {
    Dummy a, b, c;
    a.z = 1.0;
    b.z = 0.5;
    c.z = 1.0;
    // Nulls are mixed in to show that they sort to the end. a and c share depth 1.0, so they must
    // keep their order behind b.
    CharState* list[5] = {&a, nullptr, &b, &c, nullptr};
    SortCharactersByDepth(list, 5);
    EXPECT_EQ(list[0], &b);
    EXPECT_EQ(list[1], &a);
    EXPECT_EQ(list[2], &c);
    EXPECT_EQ(list[3], nullptr);
    // Equal depths compare false both ways, as a sort's ordering requires.
    EXPECT_FALSE(CompareCharactersByDepth(&a, &c));
    EXPECT_FALSE(CompareCharactersByDepth(&c, &a));
    EXPECT_TRUE(CompareCharactersByDepth(&a, nullptr));
    EXPECT_FALSE(CompareCharactersByDepth(nullptr, &a));
}

// The lists are cleared by handing their whole pages back to the system and
// clearing the ends by hand: entries on both sides of every kind of edge
// (the table's first and last, the first and last whole page's) read as
// empty again after a clear.
TEST_F(CellListsTest, ClearingEmptiesEveryEntryAtEveryEdge) {
    const auto empty = [this] {
        for (const auto& column : S().cellLists)
            for (const auto& list : column)
                for (const CharState* e : list)
                    if (e) return false;
        for (const auto& column : S().cellListCounts)
            for (uint8_t n : column)
                if (n) return false;
        return true;
    };
    S().ResetCharacters(false);
    ASSERT_TRUE(empty());
    auto* flat = &S().cellLists[0][0][0];
    const size_t total = sizeof S().cellLists / sizeof *flat;
    const size_t page = 4096;
    // Entries before the first page boundary. With 8-byte pointers and a table starting 4080 bytes
    // into a page, 16 bytes remain, so head is 2. The outer remainder turns a full page into 0
    // when the table starts on a boundary.
    const size_t head = (page - reinterpret_cast<uintptr_t>(flat) % page) % page / sizeof *flat;
    // Index of the first entry after the last page boundary: an end 24 bytes past it gives total -
    // 3. An end exactly on it gives total, which is no valid index, hence the min in the list
    // below.
    const size_t tail = total - (reinterpret_cast<uintptr_t>(flat + total) % page) / sizeof *flat;
    // The max keeps the unsigned head - 1 from wrapping round when head is 0.
    for (size_t at : {size_t{0}, size_t{1}, std::max<size_t>(head, 1) - 1, head, head + 1, total / 2, tail - 1,
                      std::min(tail, total - 1), total - 1}) {
        flat[at] = S().player;
    }
    S().cellListCounts[0][0] = 1;
    S().cellListCounts[kCellListColumns - 1][kCellListRows - 1] = 1;
    S().ClearCellLists();
    EXPECT_TRUE(empty());
}
