#include "town/name_table.h"

#include <cstring>

namespace {
// Row by row of 10 cells; "" is an empty cell. Byte escapes, so that every
// compiler of the game keeps each cell at two bytes.
constexpr NameCell kNameCells[kNameTableSize] = {
    "\x82\xa0", "\x82\xa2", "\x82\xa4", "\x82\xa6", "\x82\xa8", "\x83\x41", "\x83\x43", "\x83\x45", "\x83\x47", "\x83\x49",  // あ い う え お ア イ ウ エ オ
    "\x82\xa9", "\x82\xab", "\x82\xad", "\x82\xaf", "\x82\xb1", "\x83\x4a", "\x83\x4c", "\x83\x4e", "\x83\x50", "\x83\x52",  // か き く け こ カ キ ク ケ コ
    "\x82\xb3", "\x82\xb5", "\x82\xb7", "\x82\xb9", "\x82\xbb", "\x83\x54", "\x83\x56", "\x83\x58", "\x83\x5a", "\x83\x5c",  // さ し す せ そ サ シ ス セ ソ
    "\x82\xbd", "\x82\xbf", "\x82\xc2", "\x82\xc4", "\x82\xc6", "\x83\x5e", "\x83\x60", "\x83\x63", "\x83\x65", "\x83\x67",  // た ち つ て と タ チ ツ テ ト
    "\x82\xc8", "\x82\xc9", "\x82\xca", "\x82\xcb", "\x82\xcc", "\x83\x69", "\x83\x6a", "\x83\x6b", "\x83\x6c", "\x83\x6d",  // な に ぬ ね の ナ ニ ヌ ネ ノ
    "\x82\xcd", "\x82\xd0", "\x82\xd3", "\x82\xd6", "\x82\xd9", "\x83\x6e", "\x83\x71", "\x83\x74", "\x83\x77", "\x83\x7a",  // は ひ ふ へ ほ ハ ヒ フ ヘ ホ
    "\x82\xdc", "\x82\xdd", "\x82\xde", "\x82\xdf", "\x82\xe0", "\x83\x7d", "\x83\x7e", "\x83\x80", "\x83\x81", "\x83\x82",  // ま み む め も マ ミ ム メ モ
    "\x82\xe2", "", "\x82\xe4", "", "\x82\xe6", "\x83\x84", "", "\x83\x86", "", "\x83\x88",  // や ・ ゆ ・ よ ヤ ・ ユ ・ ヨ
    "\x82\xe7", "\x82\xe8", "\x82\xe9", "\x82\xea", "\x82\xeb", "\x83\x89", "\x83\x8a", "\x83\x8b", "\x83\x8c", "\x83\x8d",  // ら り る れ ろ ラ リ ル レ ロ
    "\x82\xed", "", "", "\x82\xf0", "\x82\xf1", "\x83\x8f", "", "", "\x83\x92", "\x83\x93",  // わ ・ ・ を ん ワ ・ ・ ヲ ン
    "\x82\xaa", "\x82\xac", "\x82\xae", "\x82\xb0", "\x82\xb2", "\x83\x4b", "\x83\x4d", "\x83\x4f", "\x83\x51", "\x83\x53",  // が ぎ ぐ げ ご ガ ギ グ ゲ ゴ
    "\x82\xb4", "\x82\xb6", "\x82\xb8", "\x82\xba", "\x82\xbc", "\x83\x55", "\x83\x57", "\x83\x59", "\x83\x5b", "\x83\x5d",  // ざ じ ず ぜ ぞ ザ ジ ズ ゼ ゾ
    "\x82\xbe", "\x82\xc0", "\x82\xc3", "\x82\xc5", "\x82\xc7", "\x83\x5f", "\x83\x61", "\x83\x64", "\x83\x66", "\x83\x68",  // だ ぢ づ で ど ダ ヂ ヅ デ ド
    "\x82\xce", "\x82\xd1", "\x82\xd4", "\x82\xd7", "\x82\xda", "\x83\x6f", "\x83\x72", "\x83\x75", "\x83\x78", "\x83\x7b",  // ば び ぶ べ ぼ バ ビ ブ ベ ボ
    "\x82\xcf", "\x82\xd2", "\x82\xd5", "\x82\xd8", "\x82\xdb", "\x83\x70", "\x83\x73", "\x83\x76", "\x83\x79", "\x83\x7c",  // ぱ ぴ ぷ ぺ ぽ パ ピ プ ペ ポ
    "\x82\xe1", "\x82\xe3", "\x82\xe5", "\x82\xc1", "\x81\x5b", "\x83\x83", "\x83\x85", "\x83\x87", "\x83\x62", "\x83\x94",  // ゃ ゅ ょ っ ー ャ ュ ョ ッ ヴ
    "\x82\x9f", "\x82\xa1", "\x82\xa3", "\x82\xa5", "\x82\xa7", "\x83\x40", "\x83\x42", "\x83\x44", "\x83\x46", "\x83\x48",  // ぁ ぃ ぅ ぇ ぉ ァ ィ ゥ ェ ォ
    "\x82\x4f", "\x82\x50", "\x82\x51", "\x82\x52", "\x82\x53", "\x82\x54", "\x82\x55", "\x82\x56", "\x82\x57", "\x82\x58",  // ０ １ ２ ３ ４ ５ ６ ７ ８ ９
    "\x82\x60", "\x82\x61", "\x82\x62", "\x82\x63", "\x82\x64", "\x82\x65", "\x82\x66", "\x82\x67", "\x82\x68", "\x82\x69",  // Ａ Ｂ Ｃ Ｄ Ｅ Ｆ Ｇ Ｈ Ｉ Ｊ
    "\x82\x6a", "\x82\x6b", "\x82\x6c", "\x82\x6d", "\x82\x6e", "\x82\x6f", "\x82\x70", "\x82\x71", "\x82\x72", "\x82\x73",  // Ｋ Ｌ Ｍ Ｎ Ｏ Ｐ Ｑ Ｒ Ｓ Ｔ
    "\x82\x74", "\x82\x75", "\x82\x76", "\x82\x77", "\x82\x78", "\x82\x79", "", "",  // Ｕ Ｖ Ｗ Ｘ Ｙ Ｚ ・ ・
};

constexpr const char* kBlankText = "\x81\x40";  // the full-width space
}  // namespace

void FillNameTable(NameCell* table) { std::memcpy(table, kNameCells, sizeof kNameCells); }

const char* NameCharacterText(const NameCell* table, uint8_t index) {
    if (index >= kNameEndButton || table[index][0] == '\0') return kBlankText;
    return table[index];
}

NameColumn NameColumnOf(int cell) {
    if (cell < 180) return {cell / 10, cell / 10 * 10, 10};
    const int column = 18 + (cell - 180) / 7;
    return {column, 180 + 7 * (column - 18), 7};
}

int NameGridLeft(int cell) {
    const NameColumn c = NameColumnOf(cell);
    const int row = cell - c.first;
    if (c.column <= 16) return cell + 10;
    if (c.column == 17) return row <= 6 ? 180 + row : 186;
    if (c.column <= 20) return cell + 7;
    return row;  // the last column leads round to the first
}

int NameGridRight(int cell) {
    const NameColumn c = NameColumnOf(cell);
    const int row = cell - c.first;
    if (c.column == 0) return row <= 4 ? 201 + row : (row == 5 ? 205 : kNameEndButton);
    if (c.column <= 17) return cell - 10;
    if (c.column == 18) return 170 + row;
    return cell - 7;
}
