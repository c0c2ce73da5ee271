/*
 * Checks how the music list in data/bgm.ddb is parsed by its two readers. LoadBgmList fills a
 * MusicRoom with entries and empties the titles of those whose flag in GFB is not set;
 * ApplyBgmLoopPoint reads the list on its own and finds one piece by name, locked or not. The
 * first test reads the sample list, the others write a small one to the temporary folder and then
 * inspect room_ or call Lookup. Flags in GFB count at the moment of loading, so a test sets them
 * before LoadBgmList.
 */
#include "core/bgm.h"
#include "core/game_state.h"
#include "core/music_room.h"
#include "kit/folders.h"
#include "kit/text_codec.h"
#include "support/headless.h"
#include "support/temp_game_folder.h"
#include "services_test_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {
// Seven lines: "name flag loop", the title and five comment lines.
std::string Entry(const std::string& head, const std::string& title, const std::string& comment = "") {
    // The comment's own newline and the four after it make five comment lines, so the next head
    // starts exactly seven lines on. A newline inside an argument would shift every entry behind
    // it.
    return head + "\n" + title + "\n" + comment + "\n\n\n\n\n";
}

class MusicListTest : public HeadlessKitTest {
protected:
    void SetUp() override {
        HeadlessKitTest::SetUp();
        // With all flags at zero, an entry whose unlock flag is 0 to 199 loads as locked.
        std::memset(GFB, 0, sizeof GFB);
        room_ = std::make_unique<MusicRoom>();
    }
    void TearDown() override {
        std::memset(GFB, 0, sizeof GFB);
        HeadlessKitTest::TearDown();
    }
    void WriteList(const std::string& text) { folder_.Write("data/bgm.ddb", text); }
    // ApplyBgmLoopPoint's view of one piece: whether it loops, and its title.
    std::pair<bool, std::string> Lookup(const char* name) {
        // Both start values serve as markers: when there is no list to read, the pair comes back
        // as true and "unchanged".
        char title[kBgmTitleSize] = "unchanged";
        bool found = true;
        ApplyBgmLoopPoint(name, title, -1, found);
        return {found, title};
    }

    std::unique_ptr<MusicRoom> room_;
};
}  // namespace

TEST_F(MusicListTest, SampleListMatchesItsSourceAndLoadsWhole) {
    const std::string sjis = TempGameFolder::Read(GAMEDATA_DIR "/data/bgm.ddb");
    // Without this stop, two empty strings would compare equal below and hide a missing file.
    ASSERT_FALSE(sjis.empty());
    EXPECT_EQ(sjis, kit::Utf8ToShiftJis(FixtureBytes("core/bgm.ddb.utf8")));

    kit::SetGameFolder(GAMEDATA_DIR);
    ASSERT_EQ(LoadBgmList(*room_), 0);
    ASSERT_EQ(room_->Counts[kMusicPageBgm], 7);
    EXPECT_EQ(room_->Counts[kMusicPageSe], 0);
    EXPECT_EQ(room_->Counts[kMusicPageVoice], 0);
    const struct {
        const char* name;
        int flag;
        int loop;
        bool locked;
    } expected[] = {
        {"title", -1, 0, false},   {"town", -1, 8000, false},  {"dungeon01", 10, 15200, true},
        {"boss01", 11, 4000, true}, {"event01", -5, 0, false}, {"fanfare01", 12, -1, true},
        {"vkprop", -1, 0, false},
    };
    for (int i = 0; i < 7; ++i) {
        const BgmListEntry& e = room_->Entries[i];
        EXPECT_STREQ(e.Name, expected[i].name);
        EXPECT_EQ(e.UnlockFlag, expected[i].flag) << e.Name;
        EXPECT_EQ(e.LoopMs, expected[i].loop) << e.Name;
        // GFB is all zero here, so flags 10, 11 and 12 lock their entries, while negative flags
        // such as -1 and -5 leave them open.
        EXPECT_EQ(e.TitleLength == 0, expected[i].locked) << e.Name;
        EXPECT_EQ(e.TitleLength, static_cast<int>(std::strlen(e.Title)));
        // Every piece has its generated file.
        EXPECT_TRUE(std::filesystem::exists(std::string(GAMEDATA_DIR) + "/bgm/" + e.Name + ".ogg")) << e.Name;
    }
    EXPECT_STREQ(room_->Entries[0].Title, "はじまりの朝");
    EXPECT_STREQ(room_->Entries[2].Comments[1], "");
    EXPECT_STREQ(room_->Entries[2].Comments[3], "メモ // 15.2秒からループ");  // comment lines are not cut
    EXPECT_STREQ(room_->Entries[5].Comments[4], "またどこかで。");

    // Setting the flag does not touch the entries already loaded; the title appears only after the
    // second load.
    GFB[10] = 1;
    ASSERT_EQ(LoadBgmList(*room_), 0);
    EXPECT_STREQ(room_->Entries[2].Title, "森の奥の小径");
    // The music channels find locked pieces as well.
    EXPECT_EQ(Lookup("boss01"), std::make_pair(true, std::string("ぬしの目覚め")));
    // The upper-case name still matches fanfare01, and its loop value of -1 gives false, where a
    // loop of 0 or more gives true.
    EXPECT_EQ(Lookup("FANFARE01"), std::make_pair(false, std::string("ファンファーレ")));
}

TEST_F(MusicListTest, MissingOrEmptyListGivesTheTitleItsCode) {
    // A stale count, to show that a failed load clears it.
    room_->Counts[0] = 3;
    EXPECT_EQ(LoadBgmList(*room_), kBgmListMissingCode);
    EXPECT_EQ(room_->Counts[0], 0);
    EXPECT_EQ(Lookup("title"), std::make_pair(true, std::string("unchanged")));
    WriteList("// only comments\n\n;\n");
    EXPECT_EQ(LoadBgmList(*room_), kBgmListMissingCode);
}

TEST_F(MusicListTest, FieldsOfAnEntryLine) {
    // Flags 0 to 199 are taken as written. The empty token, the absent one and 200 all become -1,
    // no lock, but -3 stays -3.
    WriteList(Entry("a '' 100", "Empty flag") + Entry("b 199 -5", "Locked") + Entry("c 200 0", "Flag too high") +
              Entry("d -3 7", "Negative flag") + Entry("e", "No more tokens") +
              Entry("f 0 0", std::string(45, 'T')) + Entry("g -1 0", "Title // cut", "Comment // kept"));
    // Opens entry f, whose flag is 0; its title length could not be checked while locked.
    GFB[0] = 1;
    ASSERT_EQ(LoadBgmList(*room_), 0);
    ASSERT_EQ(room_->Counts[0], 7);
    const BgmListEntry* e = room_->Entries;
    EXPECT_EQ(e[0].UnlockFlag, -1);
    EXPECT_EQ(e[0].LoopMs, 100);
    EXPECT_EQ(e[1].UnlockFlag, 199);
    EXPECT_EQ(e[1].TitleLength, 0);
    EXPECT_EQ(e[1].LoopMs, -5);
    EXPECT_EQ(e[2].UnlockFlag, -1);
    EXPECT_EQ(e[3].UnlockFlag, -3);
    EXPECT_STREQ(e[3].Title, "Negative flag");
    EXPECT_EQ(e[4].UnlockFlag, -1);
    EXPECT_EQ(e[4].LoopMs, 0);
    // 45 letters are cut to 39, and in entry g the title loses its // part but keeps the space
    // before it.
    EXPECT_EQ(e[5].TitleLength, 39);
    EXPECT_STREQ(e[6].Title, "Title ");
    EXPECT_STREQ(e[6].Comments[0], "Comment // kept");
}

TEST_F(MusicListTest, TitlesAndCommentsAreCutOnCharacterBoundaries) {
    std::string title, comment;
    for (int i = 0; i < 25; ++i) title += "あ";    // 50 bytes: 39 would split a character
    for (int i = 0; i < 45; ++i) comment += "い";  // 90 bytes: 79 would too
    WriteList(Entry("a 0 0", title, comment));
    GFB[0] = 1;
    ASSERT_EQ(LoadBgmList(*room_), 0);
    // At two bytes a character, 19 whole characters fit into 39 bytes, giving 38, and 39 fit into
    // 79, giving 78.
    EXPECT_EQ(room_->Entries[0].TitleLength, 38);
    EXPECT_EQ(std::strlen(room_->Entries[0].Comments[0]), 78u);
    EXPECT_EQ(Lookup("a").second.size(), 38u);
}

TEST_F(MusicListTest, AtMostFortyFiveEntriesAreKept) {
    std::string list;
    // Names run from p0 to p45, so the 46th entry, p45, is the one dropped.
    for (int i = 0; i < 46; ++i) list += Entry("p" + std::to_string(i) + " -1 0", "Piece " + std::to_string(i));
    WriteList(list);
    ASSERT_EQ(LoadBgmList(*room_), 0);
    EXPECT_EQ(room_->Counts[0], 45);
    EXPECT_STREQ(room_->Entries[44].Name, "p44");
}

TEST_F(MusicListTest, AnOverlongNameIsReadWholeAndLeftOut) {
    // The comment "a 0 0" looks like a head. If only the rejected head were skipped instead of all
    // seven lines, it could be taken for an entry.
    WriteList(Entry("sixteen_bytes_xx 0 500", "Too long", "a 0 0") + Entry("next -1 250", "Next piece") +
              Entry("fifteen_bytes_x -1 0", "Fits"));
    ASSERT_EQ(LoadBgmList(*room_), 0);
    ASSERT_EQ(room_->Counts[0], 2);
    EXPECT_STREQ(room_->Entries[0].Name, "next");
    EXPECT_EQ(room_->Entries[0].LoopMs, 250);
    EXPECT_STREQ(room_->Entries[0].Title, "Next piece");
    EXPECT_STREQ(room_->Entries[1].Name, "fifteen_bytes_x");
    // The room drops the 16-byte name, yet the lookup by name still finds the piece and its loop
    // of 500.
    EXPECT_EQ(Lookup("sixteen_bytes_xx"), std::make_pair(true, std::string("Too long")));
}

TEST_F(MusicListTest, ACommentBeginningWithAPiecesNameIsNotThatPiece) {
    // Taking the comment for the entry would give a loop of 500 and so true; the real entry's -1
    // gives false.
    WriteList(Entry("first -1 0", "First", "second 0 500") + Entry("second -1 -1", "Second"));
    EXPECT_EQ(Lookup("second"), std::make_pair(false, std::string("Second")));
    // Nor is a title.
    WriteList(Entry("first -1 0", "second 0 500") + Entry("second -1 -1", "Second"));
    EXPECT_EQ(Lookup("second"), std::make_pair(false, std::string("Second")));
}
