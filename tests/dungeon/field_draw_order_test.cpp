// One DrawField of the fixture floor on the draw-call log: the order of its
// passes, heroine-only mode, the depth layers of map effects, and the ground.
#include "dungeon/field_fixture.h"

#include "dungeon/floor_cells.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {
using kit::testing::DrawCall;
using testing_field::FindCall;
using testing_field::IsMarker;
using Log = std::vector<DrawCall>;

// x and y are plane pixels, 64 to a cell; z is a height in the unit of wall_height, negative below
// the floor.
struct PlanePointT {
    double x, y, z;
};

// The tests tell drawing calls apart by picture handle, so each picture group needs its own number
// range. The handles set here start at 4000, clear of the fixture's 2000 to 2002 and of the map
// chips counted up from 1000. Only the log is examined, so no real picture is needed.
class FieldDrawOrderTest : public testing_field::FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        FakeFloorPictures();
        for (int k = 0; k < 7; ++k) ItemboxImages[0][k] = 4000 + k;
        SwitchImage = 4100;
        for (int& d : DigitsMedium) d = 4200;
    }
    // The window and plane corner of the camera in the fixture.
    int Xb() const { return static_cast<int>(std::floor(FieldCamera.centreX)) - 8; }
    // With the fixture camera at (7.5, 6.5), the window starts at column -1 and row -2, already
    // outside the floor.
    int Yb() const { return static_cast<int>(std::floor(FieldCamera.centreY)) - 8; }
    // The camera part is truncated first and whole cells are added after, so neighbouring cells
    // stay exactly 64 apart. At camera x 7.5, column c lies at 180 + 64c; PlaneY gives 159 + 64r
    // at y 6.5. The corner tests compare integers exactly, so changing this rounding can break
    // them.
    int PlaneX(int c) const { return static_cast<int>(660 - 64 * FieldCamera.centreX) + 64 * c; }
    int PlaneY(int r) const { return static_cast<int>(575 - 64 * FieldCamera.centreY) + 64 * r; }
    // Runs the points through the renderer's own projection, using view slot 15 as scratch, and
    // truncates each result to an integer. The order of the points matters: the list is compared
    // whole with a call's ints.
    static std::vector<int> Corners(std::initializer_list<PlanePointT> points) {
        std::vector<int> out;
        for (const auto& p : points) {
            FieldView.Project(15, p.x, p.y, p.z);
            out.push_back(static_cast<int>(FieldView.slots[15].x));
            out.push_back(static_cast<int>(FieldView.slots[15].y));
        }
        return out;
    }
    // Counts calls of one kind only, so the same picture drawn by another kind of call is left out
    // unless that kind is named.
    static int Count(const Log& log, int handle, const std::string& kind = "quad") {
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const DrawCall& c) {
            return c.kind == kind && c.handle == handle;
        }));
    }
};

TEST_F(FieldDrawOrderTest, PassesFollowEachOtherFarToNear) {
    S().hole_floor = 1;
    FloorPieceImages[0] = 3000;
    S().under_wall_height[0] = -1.0;
    S().floor_mirror = 1;
    S().darkness = 120;
    Cell(5, 3) = 70;  // a box between the two enemies of row 3
    S().sroomcircle_start_itembox = 0;
    // Both enemies stand in cell (4, 3) but in different half rows: 2 × 3.2 gives 6 and 2 × 3.7
    // gives 7. This lets the box of that row come between them.
    testing_field::MarkedCharacter far(10), near(11);
    CharStateDB enemyStats;
    enemyStats.ownerId = 7;
    far.stats = near.stats = &enemyStats;
    S().characters[10] = &far;
    S().characters[11] = &near;
    PlaceInLists(&far, 4.5, 3.2);
    PlaceInLists(&near, 4.5, 3.7);
    // SetUp gives the heroine a character slot but no entry in the cell lists, so she is listed
    // here like the enemies.
    PlaceInLists(&heroine_, 7.5, 6.7);
    PlaceTextEffect(&S(), 10, "12", 7.5, 6.5, 1.0, 60, 0);
    S().textEffects[0].age = 3;

    const Log log = LogField();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].kind, "stretched");
    EXPECT_EQ(log[0].handle, 3000);
    // The floor pass: a room cell's quad, then its pit faces.
    const int firstPit = FindCall(log, 0, [](const DrawCall& c) { return c.handle == 1008; });
    ASSERT_GT(firstPit, 1);
    EXPECT_EQ(log[firstPit - 1].handle, 1000);
    EXPECT_EQ(log[firstPit + 1].handle, 1009);  // the far wall of the pit
    // Mirrored walls use the same picture as real ones, 1004. Blend mode 1 at strength 85 marks
    // the mirror pass, and blend mode 0 marks a real wall.
    const int firstMirror = FindCall(log, 0, [](const DrawCall& c) { return c.blendMode == 1 && c.strength == 85; });
    // A reverse iterator's base() points one past the element it stands for, hence the final minus
    // 1. With no floor call at all the result would be -1.
    const int lastFloor = static_cast<int>(
        std::find_if(log.rbegin(), log.rend(), [](const DrawCall& c) { return c.handle == 1000; }).base() - log.begin()) - 1;
    ASSERT_GT(firstMirror, lastFloor);
    EXPECT_EQ(log[firstMirror].handle, 1004);
    // Pass A (shadows) after the mirror, before any wall.
    const int firstShadow = FindCall(log, 0, [](const DrawCall& c) { return IsMarker(c, 1); });
    const int firstWall = FindCall(log, 0, [](const DrawCall& c) { return c.handle == 1004 && c.blendMode == 0; });
    ASSERT_GT(firstShadow, firstMirror);
    ASSERT_GT(firstWall, firstShadow);
    // Searching on from the first wall must find no shadow, which shows that the shadows form one
    // closed pass and are not drawn row by row.
    EXPECT_EQ(FindCall(log, firstWall, [](const DrawCall& c) { return IsMarker(c, 1); }), -1);
    // Row 3: walls, far enemy, the box, near enemy, then the row's tops.
    int mark = 0;
    // IsMarker writes mark before it is compared, so the order of the two conditions matters. The
    // heroine's body is also a kind 2 marker, with mark 0, and has to be told apart.
    const int farBody = FindCall(log, 0, [&](const DrawCall& c) { return IsMarker(c, 2, &mark) && mark == 10; });
    const int nearBody = FindCall(log, 0, [&](const DrawCall& c) { return IsMarker(c, 2, &mark) && mark == 11; });
    const int box = FindCall(log, 0, [](const DrawCall& c) { return c.handle >= 4004 && c.handle <= 4006; });
    ASSERT_GT(farBody, 0);
    // FindCall returns -1 for a missing call. As farBody is known to be above 0, a box that was
    // never drawn fails here too.
    EXPECT_LT(farBody, box);
    EXPECT_LT(box, nearBody);
    const int topAfter = FindCall(log, nearBody, [](const DrawCall& c) { return c.handle == 1005; });
    ASSERT_GT(topAfter, nearBody);
    for (int i = nearBody; i < topAfter; ++i) EXPECT_NE(log[i].handle, 1004) << "a wall face of the next row";
    // Tops drawn before the far enemy belong to rows farther away; the last of them bounds the
    // start of row 3.
    int lastTopBefore = -1;
    for (int i = 0; i < farBody; ++i)
        if (log[i].handle == 1005) lastTopBefore = i;
    ASSERT_GT(lastTopBefore, 0);
    EXPECT_NE(FindCall(log, lastTopBefore, [](const DrawCall& c) { return c.handle == 1004; }), -1);
    // After the rows: darkness, the characters' overlays in slot order, the indicators, the texts.
    const int dark = FindCall(log, 0, [](const DrawCall& c) { return c.handle == 2002; });
    ASSERT_GT(dark, nearBody);
    std::vector<int> overlays;
    for (int i = dark; i < static_cast<int>(log.size()); ++i)
        if (IsMarker(log[i], 3, &mark)) overlays.push_back(mark);
    // Slot order differs from depth order here: by rows the heroine at y 6.7 would come after both
    // enemies, giving 10, 11, 0.
    EXPECT_EQ(overlays, (std::vector<int>{0, 10, 11}));
    const int lastOverlay = FindCall(log, dark, [&](const DrawCall& c) { return IsMarker(c, 3, &mark) && mark == 11; });
    const int icon = FindCall(log, 0, [](const DrawCall& c) { return c.handle == 4100; });
    const int digit = FindCall(log, 0, [](const DrawCall& c) { return c.handle == 4200; });
    EXPECT_GT(icon, lastOverlay);
    EXPECT_GT(digit, icon);
    // The enemies are locals of this test, so their slots let go of them before they are
    // destroyed.
    S().characters[10] = S().characters[11] = nullptr;
}

TEST_F(FieldDrawOrderTest, HeroineOnlyModeDrawsNoMarksObjectsEffectsOrEnemies) {
    Cell(5, 3) = 70;
    Object(4, 4) = 100;
    Object(8, 8) = 2001;
    testing_field::MarkedCharacter enemy(10);
    CharStateDB enemyStats;
    enemyStats.ownerId = 7;
    enemy.stats = &enemyStats;
    S().characters[10] = &enemy;
    PlaceInLists(&enemy, 4.5, 3.2);
    PlaceInLists(&heroine_, 7.5, 6.7);
    // Effect type 6 shows up as handle 4000, while the box uses 4004 to 4006, so the two can be
    // told apart. The value 0 stored in the row list is the effect's index in mapEffects, and the
    // row is -2 + 3 = 1.
    S().mapEffects[0].type = 6;
    S().mapEffectRows.entries[1][Yb() + 3 + kMapEffectRowOffset][0] = 0;
    // The full drawing is the control: the shadow picture, the enemy and the effect must appear in
    // it, or their absence from the heroine-only log would prove nothing.
    const Log full = LogField(false);
    const Log only = LogField(true);
    auto any = [](const Log& log, auto pred) { return std::any_of(log.begin(), log.end(), pred); };
    int mark = 0;
    EXPECT_TRUE(any(full, [](const DrawCall& c) { return c.handle == 2000; }));
    EXPECT_TRUE(any(full, [&](const DrawCall& c) { return IsMarker(c, 2, &mark) && mark == 10; }));
    EXPECT_TRUE(any(full, [](const DrawCall& c) { return c.handle == 4000; }));
    EXPECT_FALSE(any(only, [](const DrawCall& c) { return c.handle == 2000; }));   // shadows and marks
    // No mark is compared, so this covers the heroine as well: of her three drawing calls only the
    // body remains.
    EXPECT_FALSE(any(only, [](const DrawCall& c) { return IsMarker(c, 1) || IsMarker(c, 3); }));
    EXPECT_FALSE(any(only, [&](const DrawCall& c) { return IsMarker(c, 2, &mark) && mark == 10; }));
    EXPECT_TRUE(any(only, [&](const DrawCall& c) { return IsMarker(c, 2, &mark) && mark == 0; }));
    EXPECT_FALSE(any(only, [](const DrawCall& c) { return c.handle >= 4000 && c.handle <= 4006; }));  // box, effect
    EXPECT_FALSE(any(only, [](const DrawCall& c) { return c.kind == "line"; }));  // pickup rings
    EXPECT_TRUE(any(only, [](const DrawCall& c) { return c.handle == 1004; }));   // walls still
    S().characters[10] = nullptr;
}

TEST_F(FieldDrawOrderTest, DepthLayersAreDrawnOnlyInTheirRows) {
    // Taken before the effect exists, this log shows that the floor itself never uses handle 4000.
    const Log none = LogField();
    S().mapEffects[0].type = 6;
    S().mapEffects[0].x = 7.5;
    S().mapEffects[0].y = 6.5;
    // Lists effect 0 in one row of one layer for a single drawing, then empties the entry so that
    // the cases stay independent. Entry 5 is used with none before it filled, so the renderer has
    // to look past the first one. The effect must be drawn exactly once.
    auto drawnIn = [&](int layer, int row) {
        auto& list = S().mapEffectRows.entries[layer][row + kMapEffectRowOffset];
        list[5] = 0;
        const Log with = LogField();
        list[5] = kMapEffectRowEmpty;
        return std::count_if(with.begin(), with.end(), [](const DrawCall& c) { return c.handle == 4000; }) == 1;
    };
    EXPECT_EQ(std::count_if(none.begin(), none.end(), [](const DrawCall& c) { return c.handle == 4000; }), 0);
    // yb is -2, so layer 1 draws in row -2 but neither in row -3 nor in row 15, while layers 0 and
    // 2 do reach row -3. kMapEffectRowOffset keeps the index of such negative rows valid.
    const int yb = Yb();
    EXPECT_FALSE(drawnIn(1, yb - 1));
    EXPECT_TRUE(drawnIn(0, yb - 1));
    EXPECT_TRUE(drawnIn(2, yb - 1));
    EXPECT_TRUE(drawnIn(1, yb));
    EXPECT_TRUE(drawnIn(0, -20));   // the first list, within pass A's rows yb - 21 …
    EXPECT_FALSE(drawnIn(1, yb + 17));
}

TEST_F(FieldDrawOrderTest, AlternativeFloorCyclesAndMixes) {
    // Six cells of code 115 at columns 3-5, rows 2-3.
    auto chips = [&](int frame) {
        PlayFrame = frame;
        const Log log = LogField();
        return std::vector<int>{Count(log, 1001), Count(log, 1002), Count(log, 1003)};
    };
    // A positive value is the number of frames each of the three pictures lasts, so 14 gives a
    // cycle of 42. Frame 27 is still in the second picture (27 / 14 = 1) and frame 28 starts the
    // third. Negative frames need a remainder that is not negative, as C++'s own -100 % 42 is -16.
    S().floor20anim = 14;
    EXPECT_EQ(chips(0), (std::vector<int>{6, 0, 0}));
    EXPECT_EQ(chips(13), (std::vector<int>{6, 0, 0}));
    EXPECT_EQ(chips(14), (std::vector<int>{0, 6, 0}));
    EXPECT_EQ(chips(27), (std::vector<int>{0, 6, 0}));
    EXPECT_EQ(chips(28), (std::vector<int>{0, 0, 6}));
    EXPECT_EQ(chips(41), (std::vector<int>{0, 0, 6}));
    EXPECT_EQ(chips(42), (std::vector<int>{6, 0, 0}));
    EXPECT_EQ(chips(-100), (std::vector<int>{0, 6, 0}));   // outside the dungeon: -100 mod 42 is 26
    // At -1 the second picture stays fixed; at -5 each cell picks its own by position. Cell (3, 2)
    // gives (33 + 10) % 3 = 1, and the six cells together come to two of each picture.
    S().floor20anim = -1;
    EXPECT_EQ(chips(5), (std::vector<int>{0, 6, 0}));
    S().floor20anim = -5;
    std::vector<int> expected{0, 0, 0};
    for (int c = 3; c <= 5; ++c)
        for (int r = 2; r <= 3; ++r) ++expected[(11 * c + 5 * r) % 3];
    EXPECT_EQ(chips(5), expected);
}

TEST_F(FieldDrawOrderTest, PitsNeedANegativeDepthAndTheirPicture) {
    auto pitFaces = [&] {
        const Log log = LogField();
        return Count(log, 1008) + Count(log, 1009);
    };
    S().under_wall_height[0] = 0;
    EXPECT_EQ(pitFaces(), 0);
    S().under_wall_height[0] = -2.0;
    // Wells at (6-7, 4-5): the two cells of row 3 each draw a bottom and a
    // far wall; the wells of row 4 draw a bottom; the side walls face the
    // screen centre only.
    const Log log = LogField();
    EXPECT_EQ(Count(log, 1008), 4);
    EXPECT_GE(Count(log, 1009), 2);
    // A well's bottom is drawn by the cell one row farther away, so the plane row is 3 and the
    // corners lie 64 to 128 below it, over well cell (6, 4).
    const int X = PlaneX(6), Y = PlaneY(3);
    const auto bottom = Corners({{double(X), Y + 64.0, -2}, {X + 64.0, Y + 64.0, -2}, {X + 64.0, Y + 128.0, -2},
                                 {double(X), Y + 128.0, -2}});
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const DrawCall& c) { return c.handle == 1008 && c.ints == bottom; }));
    // Picture 8 still has its handle, yet the bottoms disappear too: without picture 9 no part of
    // a pit is drawn.
    MapChipImages[9] = -1;
    EXPECT_EQ(pitFaces(), 0);
}

TEST_F(FieldDrawOrderTest, WallFacesStayOneHighAndTopsTakeTheWallHeight) {
    S().wall_height = 1.5;
    const Log log = LogField();
    // The wall cell (1, 0): its near face toward the room, its top at 1.5.
    const int X = PlaneX(1), Y = PlaneY(0);
    const auto face = Corners({{double(X), Y + 64.0, 1}, {X + 64.0, Y + 64.0, 1}, {X + 64.0, Y + 64.0, 0},
                               {double(X), Y + 64.0, 0}});
    const auto top = Corners({{double(X), double(Y), 1.5}, {X + 64.0, double(Y), 1.5}, {X + 64.0, Y + 64.0, 1.5},
                              {double(X), Y + 64.0, 1.5}});
    // Blend mode 0 keeps mirrored walls from matching.
    auto has = [&](int handle, const std::vector<int>& corners) {
        return std::any_of(log.begin(), log.end(), [&](const DrawCall& c) {
            return c.handle == handle && c.blendMode == 0 && c.ints == corners;
        });
    };
    EXPECT_TRUE(has(1004, face));
    EXPECT_TRUE(has(1005, top));
    // The flag follows MapChipIsPng, which FakeFloorPictures sets to 1 for chip 4.
    EXPECT_EQ(std::find_if(log.begin(), log.end(), [](const DrawCall& c) { return c.handle == 1004; })->transparent, 1);
    // The arrow wall of code 6 at (10, 2): the arrow turned to point up.
    const int AX = PlaneX(10), AY = PlaneY(2);
    const auto arrow = Corners({{AX + 64.0, AY + 64.0, 1.5}, {double(AX), AY + 64.0, 1.5},
                                {double(AX), double(AY), 1.5}, {AX + 64.0, double(AY), 1.5}});
    // Its corners start at the near right instead of the far left, which is a half turn of the
    // down arrow's picture. The height of 1.5 puts it on the wall's top.
    EXPECT_TRUE(has(2001, arrow));
}

TEST_F(FieldDrawOrderTest, FadeLevelReachesBackdropAndFloorOnly) {
    S().hole_floor = 1;
    FloorPieceImages[0] = 3000;
    FieldFadeLevel = 128;
    const Log log = LogField();
    for (const DrawCall& c : log) {
        if (c.handle == 3000 || c.handle == 1000) {
            EXPECT_EQ(c.blendMode, 1);
            EXPECT_EQ(c.strength, 128);
        }
        if (c.handle == 1004 || c.handle == 1005) EXPECT_EQ(c.blendMode, 0);
    }
}

TEST_F(FieldDrawOrderTest, NothingOutsideTheDungeonAndOnlyTheFadeWhileHidden) {
    GameArea = -1;
    EXPECT_TRUE(LogField().empty());
    GameArea = 1000;
    EXPECT_TRUE(LogField().empty());
    // Back to a valid area, so that FieldHidden alone accounts for the last empty log.
    GameArea = 1;
    FieldHidden = 1;
    EXPECT_TRUE(LogField().empty());
}

TEST_F(FieldDrawOrderTest, ACameraAtAFloorCornerReadsNothingOutside) {
    Object(0, 0) = 10000 + 5 * 64;   // an item handle of no loaded record
    Object(13, 11) = 2045;
    // The cameras stand on the first cell, on the last one (13, 11), just outside the floor and
    // far away from it. At (0, 0) the window already starts at column and row -8, so indices
    // beyond the floor come up in every case.
    for (auto [cx, cy] : {std::pair{0.0, 0.0}, {13.9, 11.9}, {-3.0, -3.0}, {200.0, 200.0}, {-70.0, -70.0}}) {
        FieldCamera.centreX = cx;
        FieldCamera.centreY = cy;
        LogField();
    }
    // No drawing result is compared; the test passes when every DrawField call returns.
    SUCCEED();
}
}  // namespace
