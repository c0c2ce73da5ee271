// The heroine's item-use messages as Shift-JIS bytes (the text in the
// comment), so that the library also builds where the source charset is
// not converted. A test checks them against the compiled literals.
#pragma once

namespace player_texts {
// 最前面に出した状態で
inline constexpr char kRecorderHintLine1[] = "\x8D\xC5\x91O\x96\xCA\x82\xC9\x8Fo\x82\xB5\x82\xBD\x8F\xF3\x91\xD4\x82\xC5";
// 敵の魔法を食らう事により記録できます。
inline constexpr char kRecorderHintLine2[] = "\x93G\x82\xCC\x96\x82\x96@\x82\xF0\x90H\x82\xE7\x82\xA4\x8E\x96\x82\xC9\x82\xE6\x82\xE8\x8BL\x98^\x82\xC5\x82\xAB\x82\xDC\x82\xB7\x81" "B";
// マインスペルの展開中に
inline constexpr char kMineRecorderHintLine1[] = "\x83}\x83" "C\x83\x93\x83X\x83y\x83\x8B\x82\xCC\x93W\x8AJ\x92\x86\x82\xC9";
// 使用する事により記録できます。
inline constexpr char kMineRecorderHintLine2[] = "\x8Eg\x97p\x82\xB7\x82\xE9\x8E\x96\x82\xC9\x82\xE6\x82\xE8\x8BL\x98^\x82\xC5\x82\xAB\x82\xDC\x82\xB7\x81" "B";
// を手にいれた！
inline constexpr char kGotItemSuffix[] = "\x82\xF0\x8E\xE8\x82\xC9\x82\xA2\x82\xEA\x82\xBD\x81I";
// %s を手に入れた！
inline constexpr char kGotItemFormat[] = "%s \x82\xF0\x8E\xE8\x82\xC9\x93\xFC\x82\xEA\x82\xBD\x81I";
}  // namespace player_texts
