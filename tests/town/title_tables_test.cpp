// The title's tables: the message code texts, the name grid's moves and
// characters, and the slot-head and place readers on damaged input.
#include "kit/folders.h"
#include "support/temp_game_folder.h"
#include "files/host_path.h"
#include "town/message_codes.h"
#include "town/name_table.h"
#include "town/title_scene.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {
// The buffer has room for the longest text of the table, so the cases below compare whole
// messages.
std::string Code(int code) {
    char text[152];
    FormatMessageCode(code, text, sizeof text);
    return text;
}
}  // namespace

// The number is padded to three places and longer ones are printed whole, as in "  1:" and
// "20000:". A code that is not in the table keeps its number and gets the general text: 14 lies
// between 13 and 20 but has no entry of its own.
TEST(MessageCodes, EveryCodeOfTheTableAndTheUnknownOnes) {
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {-2, " -2:dataが存在しません。終了します。"},
        {-1, " -1:ディレクトリ作成エラー。終了します。"},
        {1, "  1:セーブデータ番号エラー"},
        {2, "  2:リードファイルオープンエラー"},
        {3, "  3:ライトファイルオープンエラー"},
        {4, "  4:リードエラー"},
        {5, "  5:ライトエラー"},
        {10, " 10:config.cfg読み込みエラー"},
        {11, " 11:セーブデータcfgオープンエラー"},
        {12, " 12:config.cfgリードエラー"},
        {13, " 13:セーブデータcfgライトエラー"},
        {20, " 20:一時ファイルの作成に失敗しました"},
        {21, " 21:一時ファイルの書込に失敗しました"},
        {22, " 22:ファイルの削除に失敗しました"},
        {23, " 23:一時ファイルのリネームに失敗しました。"},
        {100, "100:ファイル作成エラー"},
        {200, "200:sddオープンエラー"},
        {201, "201:sddが適切な長さでありません。"},
        {202, "202:sddリードエラー"},
        {203, "203:GFBデータのエラー"},
        {204, "204:GFCデータのエラー"},
        {205, "205:その他ロードエラー"},
        {206, "206:PGIデータのエラー"},
        {207, "207:CRIデータのエラー"},
        {208, "208:WMIデータのエラー"},
        {209, "209:RCPデータのエラー"},
        {210, "210:ISTデータのエラー"},
        {211, "211:GPTデータのエラー"},
        {299, "299:sddのバージョンが異なります。"},
        {1000, "1000:サウンド読み込み中のエラー"},
        {20000, "20000:bgm.dbの読み込みに失敗しました"},
        {14, " 14:不明なエラー発生。"},
        {0, "  0:不明なエラー発生。"},
        {-3, " -3:不明なエラー発生。"},
        {212, "212:不明なエラー発生。"},
        {123456, "123456:不明なエラー発生。"},
    };
    for (const auto& c : cases) EXPECT_EQ(Code(c.code), c.text) << c.code;
}

TEST(MessageCodes, ASmallBufferStaysTerminated) {
    char text[5];
    // Filled first, so that the end of the string can only come from the function. Five bytes hold
    // " 22:" and its terminator, and the text after the colon is cut off.
    std::memset(text, 'x', sizeof text);
    FormatMessageCode(22, text, sizeof text);
    EXPECT_STREQ(text, " 22:");
}

// Cells are numbered down each column and the columns run from right to left, so Left normally
// goes to a higher number: 9 to 19. Columns of ten rows end at 179; the four after them have
// seven. A move into a shorter column stops at its last row, as 179 to 186, and the ends join:
// Right from 0 is 201. Row 5 of the first column goes to 205, since 206 is an empty cell.
TEST(NameGrid, MovesBetweenColumns) {
    const struct {
        int from;
        bool left;
        int to;
    } cases[] = {
        {179, true, 186}, {180, false, 170}, {5, false, 205}, {207, true, 6},  {9, true, 19},
        {0, false, 201},  {187, false, 180}, {170, true, 180}, {176, true, 186}, {201, true, 0},
        {200, true, 207}, {8, false, 207},   {4, false, 205},  {10, false, 0},   {194, false, 187},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.left ? NameGridLeft(c.from) : NameGridRight(c.from), c.to) << c.from << (c.left ? " left" : " right");
}

TEST(NameGrid, ColumnsAndCharacters) {
    EXPECT_EQ(NameColumnOf(0).rows, 10);
    EXPECT_EQ(NameColumnOf(179).column, 17);
    EXPECT_EQ(NameColumnOf(186).first, 180);
    // Column 21 starts at 201 and has seven cells, so 207 is its row 6.
    EXPECT_EQ(NameColumnOf(207).column, 21);
    EXPECT_EQ(NameColumnOf(207).first, 201);
    NameCell table[kNameTableSize];
    FillNameTable(table);
    EXPECT_STREQ(table[0], "あ");
    EXPECT_STREQ(table[1], "い");
    // The table itself holds an empty string where a cell has no character; the full-width blank
    // comes from NameCharacterText. That covers 255 too, the byte of an unfilled position.
    EXPECT_STREQ(table[71], "");
    EXPECT_STREQ(table[179], "９");
    EXPECT_STREQ(table[205], "Ｚ");
    EXPECT_STREQ(table[206], "");
    EXPECT_STREQ(table[207], "");
    // Any index that names no character shows as the blank, never past the table.
    for (int i : {71, 206, 207, 208, 230, 254, 255}) EXPECT_STREQ(NameCharacterText(table, static_cast<uint8_t>(i)), "　") << i;
    EXPECT_STREQ(NameCharacterText(table, 0), "あ");
}

// Both folders point into a temporary one that is made anew for each test, so no slot or map file
// is carried over.
class SlotReaders : public ::testing::Test {
protected:
    void SetUp() override {
        kit::SetGameFolder(folder_.Root());
        kit::SetWritableFolder(folder_.Writable());
    }
    TempGameFolder folder_;
};

// The head is four name bytes and three of play time. With six bytes the name would be complete,
// yet both arrays must come back as 0xFF: a partial head is not used. With seven the bytes are
// kept as they are, even 0xE6, which names no character.
TEST_F(SlotReaders, AShortHeadIsAnEmptySlot) {
    for (const auto& [bytes, empty] : {std::pair<std::string, bool>{"\x01\x02\x03\x04\x05", true},
                                       {std::string("\x01\x02\x03\x04\x05\x06", 6), true},
                                       {std::string("\x01\xE6\x03\x04\x05\x06\x07", 7), false}}) {
        const std::string path = folder_.WriteWritable("savedata/00.sdd", bytes);
        std::FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        // Left unset, so the values compared below must have been written by ReadSlotHead, also
        // when the read falls short.
        uint8_t name[4];
        uint8_t time[3];
        ReadSlotHead(file, name, time);
        std::fclose(file);
        if (empty) {
            EXPECT_EQ(std::string(reinterpret_cast<char*>(name), 4), std::string(4, '\xFF'));
            EXPECT_EQ(std::string(reinterpret_cast<char*>(time), 3), std::string(3, '\xFF'));
        } else {
            EXPECT_EQ(name[1], 0xE6);
            EXPECT_EQ(time[2], 7);
        }
    }
}

// The result holds at most 19 bytes and the terminator. Single-byte text is cut after 19 letters;
// in double-byte text the 19th byte would be the first half of the tenth character, so it ends at
// 18. Line ends of both kinds are dropped, and a missing name line or nothing after it gives an
// empty place.
TEST_F(SlotReaders, ThePlaceIsTheLineAfterName) {
    const struct {
        const char* file;
        const char* place;
    } cases[] = {
        {"; comment\n\n/ other\nfloor_view\nx\nname\nThe Quiet Cellar\n", "The Quiet Cellar"},
        {"name\r\nCave\r\n", "Cave"},
        {"floor_view\nx\n", ""},
        {"name\n", ""},
        // 30 bytes of double-byte characters: 18 bytes, never half of one.
        {"name\n\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0"
         "\x82\xa0\x82\xa0\x82\xa0\n",
         "\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0"},
        {"name\nABCDEFGHIJKLMNOPQRSTUVWXYZ0123\n", "ABCDEFGHIJKLMNOPQRS"},
        // A damaged line that ends in half a character loses that half.
        {"name\nCave\x01Wb\xec\r\n", "Cave\x01Wb"},
    };
    for (const auto& c : cases) {
        // Each case overwrites the same file. It is written with slashes and read with
        // backslashes, the form the game's paths use.
        folder_.Write("data/wmap/0001.dgn", c.file);
        char place[kSlotPlaceSize];
        ReadDungeonPlaceName("data\\wmap\\0001.dgn", place);
        EXPECT_STREQ(place, c.place) << c.file;
    }
    // Starts as "x", so a file that does not exist must clear the buffer and not merely leave it.
    char place[kSlotPlaceSize] = "x";
    ReadDungeonPlaceName("data\\wmap\\0009.dgn", place);
    EXPECT_STREQ(place, "");
}
