/*
 * Holds the option page's wording in tables indexed by row, so the entries must keep the order of
 * OptionIndex and the rows after it. ShowOptionHelp picks two lines and hands them to the message
 * window. For the lock-on and pick-up rows the lines follow the game-wide settings rather than an
 * OptionsMenu record, so a changed value has to be applied before its help is shown.
 */
#include "town/option_texts.h"

#include "event/help_texts.h"
#include "event/message_window.h"

const char kOptionRowLabels[kOptionRowCount][kOptionLabelSize] = {
    "ウインドウモード: ", "音量- BGM:",       "  SE:",          "  Voice:",         "サウンド再生",
    "文字速度",           "描画FPS",          "ゲームの難易度", "ロックオンパターン", "ロックオンカーソル",
    "消費アイテム取得",   "自動アイテム説明", "自動ギア回転",   "演出の量",         "オートセーブ",
    "キーアサイン",       "パッドアサイン",   "デフォルト",     "終了",
};

// Within a row the position is the option's value, so each row with texts needs one more than its
// kOptionBounds entry: difficulty has bound 5 and six texts, and value 2 shows the third.
const char* const kOptionValueTexts[kOptionCount][kOptionMaxChoices] = {
    {"　フルスクリーン　", "　　ウインドウ　　"},
    {},
    {},
    {},
    {"　　 ステレオ 　　", "　　 モノラル 　　"},
    {"　　　ふつう　　　", "　　　はやい　　　", "　　　 瞬間 　　　"},
    {"　　　60 FPS　　　", "　　　30 FPS　　　"},
    {" ベリーイージー ", "　　 イージー 　　", "　　 ノーマル 　　", "　　　ハード　　　", "　 ベリーハード 　",
     "　  ＼(^o^)／ 　"},
    {"　　シフトオフ　　", "　シフトオンリー　"},
    {"　　　 通常 　　　", "　　　 簡易 　　　"},
    {"　　　オート　　　", "　　マニュアル　　"},
    {"　　　非表示　　　", "　　　 表示 　　　"},
    {"　　　 なし 　　　", "　　　 あり 　　　"},
    {"　　　どはで　　　", "　　 ひかえめ 　　"},
    {"　　　 オン 　　　", "　　　 オフ 　　　"},
};

namespace {
struct HelpLines {
    const char* line1;
    const char* line2;
};

const HelpLines kRowHelp[kOptionRowCount] = {
    {"この項目のみ決定ボタンを押して適用します。", "エラー発生時はalt+F4で終了して下さい。"},
    {"BGMの音量を調節します。", ""},
    {"サウンドの音量を調節します。", ""},
    {"キャラクターボイスの音量を調節します。", ""},
    {"ステレオ／モノラルを切り替えます。", ""},
    {"メッセージの流れる速度を調節します。", ""},
    {"描画間隔を設定します。", "動作が重い場合に30FPSに切り替えて下さい。 "},
    {"", ""},  // the difficulty's own description
    {"", ""},  // by the lock-on pattern
    {"ロックオンカーソルの表示形態を決めます。", ""},
    {"", ""},  // by the pick-up mode
    {"アイテムを拾った際に", "説明も同時に出すかを決めます。"},
    {"アイテムギアに空きがある時にアイテムを", "拾うと自動で回転するかどうか設定します。"},
    {"エフェクトの量を調節します。", ""},
    {"「えーマジ ローグライクでリセット戦法!?」", "「キモーイ」"},
    {"キーアサインの画面に移ります。", ""},
    {"パッドアサインの画面に移ります。", ""},
    {"ウインドウモード以外のオプション、アサインの", "設定を全てデフォルトの状態に戻します。"},
    {"設定を保存し、オプションを終了します。", ""},
};

const HelpLines kLockOnHelp[2] = {
    {"シフトキーを短く押すと", "ロックオンを外すモードです。"},
    {"シフトキーを押している間のみ", "ロックオンを行うモードです。"},
};

const HelpLines kPickupHelp[2] = {
    {"消費アイテムの上に乗ると", "自動でそれを拾います。"},
    {"消費アイテムの上に乗って", "Ｚキーを押す事でアイテムを拾います。"},
};
}  // namespace

void ShowOptionHelp(int row) {
    // Taken first because this text comes from GameRank and not from kRowHelp, whose entry for the
    // row is blank.
    if (row == kOptDifficulty) {
        ShowDifficultyDescription(GameRank);
        return;
    }
    // A row outside 0 … 18 leaves the message window as it was.
    if (row < 0 || row >= kOptionRowCount) return;
    const HelpLines& h = row == kOptLockOnPattern ? kLockOnHelp[LockOnShiftOnly ? 1 : 0]
                         : row == kOptPickup      ? kPickupHelp[ManualPickup ? 1 : 0]
                                                  : kRowHelp[row];
    MessageWindow.SetMessage(h.line1, h.line2, kMessageHeld, -1, false);
}
