// The map-forming script: its headers, block commands and modules, and
// floors whose files are bad but still build a start and an exit.
#include "floor_build_fixture.h"

#include "event/global_variables.h"
#include "script/macro_table.h"
#include "script/script_reader.h"

#include <string>

using namespace testing_dungeon;

namespace {

// Tests work in one of two ways. Grid and Run execute script lines at once on an empty floor
// without building it; Files and Load write the data of floor 00101 and open it, after which the
// test calls BuildFloor itself.
class MapfScriptTest : public FloorBuildTest {
protected:
    MAP& M() { return S().map; }
    // A floor of w × h cells with a block of phase 5 running.
    void Grid(int w, int h) {
        M().width = w;
        M().height = h;
        M().phase = 5;
        M().blockPhase = 5;
        M().mapfActive = 1;
    }
    // Runs every line of `text` as lines of the running block.
    void Run(const std::string& text) {
        game_.Write("data/map/lines.mapf", text);
        ScriptReader reader;
        ASSERT_TRUE(reader.Open("data/map/lines.mapf"));
        // While this object lives, names such as endx in the lines are answered by this map. It
        // must therefore outlast the loop below.
        MapVariableScope answering(M());
        // RunMapfLine answers -1 when no line is left. The limit of 1000 ends a script that jumps
        // back for ever.
        for (int i = 0; i < 1000 && M().RunMapfLine(&S(), nullptr, &reader) != -1; ++i) {
        }
    }
    void Files(const std::string& mapdata, const std::string& mapf) {
        game_.Write("data/map/00101.mapdata", mapdata);
        // With empty text no script file is written, so the floor has its mapdata alone.
        if (!mapf.empty()) game_.Write("data/map/00101.mapf", mapf);
    }
    void Load(uint32_t seed = 1) {
        GameArea = 1;
        GameFloor = 1;
        EnterDungeon(1, 3, "Test Cellar");
        SetFixedRandomSeed(seed);
        SeedRandomFrom(seed);
        // The floor state is reset before loading, since a reset afterwards would act on the floor
        // just loaded.
        S().ResetFloorState();
        M().LoadFloorData(1);
    }
    int GenCell(int x, int y) { return M().GetCell(x, y); }
};

TEST_F(MapfScriptTest, SeekHoldsTheCursorInsideUnlessFree) {
    Grid(60, 40);
    struct Case {
        const char* line;
        int x, y;
    };
    // On a 60 × 40 floor a held cursor stops at 59, the last column, while a final 1 frees it: 5 -
    // 9 gives -4. Each case begins with its own SEEK because the cursor carries over from the case
    // before. The last one moves twice by the largest integer, so the second move starts at the
    // limit and must neither overflow nor pass it.
    const Case cases[] = {
        {"SEEK 250 3\n", 59, 3},        {"SEEK 250 3 1\n", 250, 3}, {"SEEK -4 -9\n", 0, 0},
        {"SEEK 5 6\nSEEKDIR 2 100\n", 59, 6}, {"SEEK 5 6\nSEEKDIR 0 9 1\n", -4, 6}, {"SEEK 5 6\nSEEK 9 9\nSEEKBACK\n", 5, 6},
        // A free cursor stays within reach of the grid.
        {"SEEK 2147483647 -2147483647 1\n", 59 + kMapCursorReach, -kMapCursorReach},
        {"SEEK 5 6\nSEEKDIR 0 2147483647 1\nSEEKDIR 0 2147483647 1\n", -kMapCursorReach, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Run(c.line);
        EXPECT_EQ(M().cursor.x, c.x);
        EXPECT_EQ(M().cursor.y, c.y);
    }
}

TEST_F(MapfScriptTest, ALineLeavingTheGridLeavesTheCursorJustOutside) {
    Grid(60, 40);
    // Of the 100 cells asked for, only the 50 from x = 10 to 59 fit. The cursor ends at 60, the
    // first column outside, and not at 110.
    Run("SEEK 10 5\nLINE 111 100 0\n");
    for (int x = 10; x < 60; ++x) EXPECT_EQ(GenCell(x, 5), 111) << x;
    EXPECT_EQ(GenCell(9, 5), 0);
    EXPECT_EQ(GenCell(10, 4), 0);
    EXPECT_EQ(M().cursor.x, 60);
    EXPECT_EQ(M().cursor.y, 5);
}

TEST_F(MapfScriptTest, AFilterLetsOnlyItsCodesBeWritten) {
    struct Case {
        const char* rect;
        int onLarge, onPlain, onEmpty;  // what the 110, 111 and 0 cells become
    };
    // RECT reaches 2 cells to each side of (20, 20), so it covers all three test cells. The 0 cell
    // is not in the filter and stays 0 in both cases; the extra final 0 switches protection off,
    // which lets the 110 cell become 21.
    const Case cases[] = {
        {"RECT 21 2 2 0 0\n", 21, 21, 0},  // unprotected: both floors walled
        {"RECT 21 2 2 0\n", 110, 21, 0},   // protected: large-room floor kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect);
        Grid(40, 40);
        std::fill(std::begin(M().grid), std::end(M().grid), 0);
        M().SetCell(19, 20, 110, false);
        M().SetCell(21, 20, 111, false);
        Run(std::string("SEEK 20 20\nFILTER 110 111\n") + c.rect + "FILTER\n");
        EXPECT_EQ(GenCell(19, 20), c.onLarge);
        EXPECT_EQ(GenCell(21, 20), c.onPlain);
        EXPECT_EQ(GenCell(20, 20), c.onEmpty);
        EXPECT_EQ(M().filter[0], -1);  // "FILTER" alone clears the list
    }
}

TEST_F(MapfScriptTest, AModulesDefinesAndArgumentsAreGoneAfterItsLine) {
    Grid(60, 40);
    // The arguments arrive as _m1 = 7, _m2 = 8 and _m3 = 50, so the module moves to (7, 8) and
    // writes 50 there. FindDefine answers -1 for a name that is not defined, and only outer,
    // defined by the calling script, may be left.
    game_.Write("data/map/mod.mapf", "DEFINE inner 5\nSEEK $_m1 $_m2\nPUT $_m3 0\n");
    Run("DEFINE outer 3\nMODULE mod 7 8 50\n");
    EXPECT_EQ(M().cursor.x, 7);
    EXPECT_EQ(M().cursor.y, 8);
    EXPECT_EQ(GenCell(7, 8), 50);
    EXPECT_EQ(Macros.FindDefine("inner"), -1);
    EXPECT_EQ(Macros.FindDefine("_m1"), -1);
    EXPECT_EQ(Macros.FindDefine("_m3"), -1);
    EXPECT_NE(Macros.FindDefine("outer"), -1);
}

TEST_F(MapfScriptTest, EndlandReturnsToTheFlood) {
    Grid(40, 40);
    M().phase = 21;
    Run("ENDLAND\n");
    EXPECT_EQ(M().phase, 36);
}

TEST_F(MapfScriptTest, HeadersOutsideThePhasesEndTheBlock) {
    for (const char* header : {"<START> 0", "<START> 100", "<START> -3"}) {
        SCOPED_TRACE(header);
        // The first STARTPOINT would put the start at (4, 4). Its header is out of range, so the
        // lines under it are skipped up to the valid header, and (9, 7) wins.
        Files("<MAP>\nx 40\ny 36\n", std::string(header) + "\nSEEK 4 4\nSTARTPOINT\n<START> 1\nSEEK 9 7\nSTARTPOINT\n");
        Load();
        for (int i = 0; i < 100 && M().phase < 11; ++i) BuildFloor(nullptr, M(), 1, 0, nullptr);
        EXPECT_EQ(M().start.x, 9);
        EXPECT_EQ(M().start.y, 7);
    }
}

TEST_F(MapfScriptTest, LinesBeforeTheFirstHeaderRunWhenTheScriptOpens) {
    // Load alone must run the MAPDATA2 part, which replaces the width 40 with 60, and then stop at
    // the header. No build step is made here.
    Files("<MAP>\nx 40\ny 36\n", "MAPDATA2 DONE\nx 60\nDONE\n<START> 1\n");
    Load();
    EXPECT_EQ(M().width, 60);
    EXPECT_EQ(M().blockPhase, 1);
}

TEST_F(MapfScriptTest, AnEndPastTheLastPhaseWaitsForTheEndOfPhase99) {
    Files("<MAP>\nx 40\ny 36\nsroom_switch 0\n", "<END> 150\nSEEK 2 3\nENDPOINT\n");
    Load();
    // 150 is brought down to 99, and blockAtStart 0 marks the block as one for the end of its
    // phase.
    EXPECT_EQ(M().blockPhase, 99);
    EXPECT_EQ(M().blockAtStart, 0);
    for (int i = 0; i < 2000000 && M().phase < 99; ++i) BuildFloor(&S(), M(), 1, 0, nullptr);
    ASSERT_EQ(M().phase, 99);
    // Reaching phase 99 is not enough to run the block, so the goal must not be at x = 2 yet.
    EXPECT_NE(S().goalX, 2);
    ASSERT_TRUE(BuildFloorWithProgress(&S(), M(), nullptr));
    EXPECT_EQ(S().goalX, 2);  // the block ran once phase 99 was left
    EXPECT_EQ(S().goalY, 3);
}

TEST_F(MapfScriptTest, TheMapAnswersItsNamesOnlyWhileItsFloorIsBuilt) {
    S().ResetFloorState();
    GlobalVariableProvider global;
    // The slot is shared by the whole program, so its former listener is kept and put back at the
    // end.
    evalListener* const was = EvalListenerSlots[3];
    EvalListenerSlots[3] = &global;
    GameFloor = 2;
    M().floor = 3;
    M().start = {7, 8};
    EXPECT_EQ(EvalInt("GameFloor"), 2);  // the floor being played
    {
        MapVariableScope answering(M());
        EXPECT_EQ(EvalInt("GameFloor"), 3);  // the floor being built
        EXPECT_EQ(EvalInt("startx"), 7);
    }
    EXPECT_EQ(EvalInt("GameFloor"), 2);
    EvalListenerSlots[3] = was;
}

// Bad floors: each completes in a bounded number of steps with a start and an exit.
struct BadFloor {
    const char* name;
    const char* mapdata;  // after the common keys
    const char* mapf;
};
// Names must be unique and made of letters and digits, as they become the test names. GotoLoop and
// SelfRunningModule never end by themselves, so the build has to cut them off. FilterLeftOn leaves
// only 0 cells writable for the later phases, which still have to place the exit.
constexpr BadFloor kBadFloors[] = {
    {"StartOfAPhaseNeverEntered", "", "<START> 5\nSEEK 3 3\nPUT 13 0\n"},
    {"EndflagBeyondTheLastPhase", "", "<END> 90\nENDFLAG 250\n"},
    {"GotoLoop", "", "<START> 21\nLABEL again\nSEEK randomx[40] randomy[36]\nGOTO again\n"},
    {"SelfIncludingScript", "SCRIPT 00101\n", ""},
    {"SelfRunningModule", "", "<START> 21\nMODULE 00101\n"},
    {"EndWalledInBySeparators", "",
     "<END> 30\nSEEK endx-5 endy-5\nLINE 13 11 0 0 0\nSEEK endx-5 endy+5\nLINE 13 11 0 0 0\n"
     "SEEK endx-5 endy-5\nLINE 13 0 11 0 0\nSEEK endx+5 endy-5\nLINE 13 0 11 0 0\n"},
    {"FilterLeftOn", "", "<END> 21\nFILTER 0\n"},
    {"HugeRect", "", "<START> 21\nSEEK 10 10\nRECT 21 999999999 1 0\n"},
    // No large-room cell can be written, so each of the 600 tries rounds its
    // corners 30,000 times over the same empty rectangle.
    {"EveryRoundedRoomRefused", "lroom_marumenum 30000\nlroom_marumelgt 1\n", "<START> 21\nFILTER 5\n"},
    // A free cursor at the ends of the number range: rooms, roads and drops
    // around it, a frame whose margins overflow twice their size, and a goal.
    {"FreeCursorAtTheEndsOfTheRange", "",
     "<START> 21\nSEEK 2147483647 2147483647 1\nSROOM\nROAD 2\nROAD 3\nD_SROOM\n"
     "SEEK -2147483647 -2147483647 1\nSROOM\nROAD 0\nROAD 1\nD_SROOM\n"
     "SEEK 5 5\nSEEKDIR 2 2147483647 1\nSROOM 120 2 3 7\n"
     "FRAMEFULL 13 1073741824\nFRAMEFULL 13 -1073741825 0 0\n"
     "<END> 90\nITEMDROPSEEK 2147483647 2147483647 2147483647 2147483647 0\n"
     "SEEK 2147483647 -2147483647 1\nENDPOINT\n"},
};

// GoogleTest finds this overload by the argument's type and prints the name instead of the raw
// bytes of the struct.
void PrintTo(const BadFloor& f, std::ostream* os) { *os << f.name; }

class BadFloorTest : public MapfScriptTest, public ::testing::WithParamInterface<BadFloor> {};

TEST_P(BadFloorTest, CompletesWithAStartAndAnExit) {
    const BadFloor& f = GetParam();
    Files(std::string("<MAP>\nx 40\ny 36\nlroom 3\nsroom_switch 1\nsroom_itembox 1\nsroom_worp 1\nsroom_worp_min 1\n") +
              f.mapdata,
          f.mapf);
    for (uint32_t seed : {1u, 2u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Load(seed);
        int rounds = 0;
        // The limit turns a build that never completes into a failed assertion that names its
        // phase, instead of a hanging test.
        for (; rounds < 20000 && !M().IsBuildComplete(); ++rounds) BuildFloor(&S(), M(), 200, 0, nullptr);
        ASSERT_TRUE(M().IsBuildComplete()) << "phase " << M().phase;
        int starts = 0, exits = 0;
        for (int x = 0; x < S().width; ++x)
            for (int y = 0; y < S().height; ++y) {
                // 120 is the start cell, and 121 and 122 both count as an exit. They are read from
                // the session's floor rather than from the map's working grid.
                starts += Cell(x, y) == 120;
                exits += Cell(x, y) == 121 || Cell(x, y) == 122;
            }
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(exits, 1);
        EXPECT_EQ(S().width, 40);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BadFloorTest, ::testing::ValuesIn(kBadFloors),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
