/*
 * Turns a numeric error or status code into one line of text, by a linear search of a fixed table,
 * with a general text as the fallback.
 */
#include "town/message_codes.h"

#include <cstdio>

namespace {
struct CodeText {
    int code;
    const char* text;
};

constexpr CodeText kCodeTexts[] = {
    {-2, "dataが存在しません。終了します。"},
    {-1, "ディレクトリ作成エラー。終了します。"},
    {1, "セーブデータ番号エラー"},
    {2, "リードファイルオープンエラー"},
    {3, "ライトファイルオープンエラー"},
    {4, "リードエラー"},
    {5, "ライトエラー"},
    {10, "config.cfg読み込みエラー"},
    {11, "セーブデータcfgオープンエラー"},
    {12, "config.cfgリードエラー"},
    {13, "セーブデータcfgライトエラー"},
    {20, "一時ファイルの作成に失敗しました"},
    {21, "一時ファイルの書込に失敗しました"},
    {22, "ファイルの削除に失敗しました"},
    {23, "一時ファイルのリネームに失敗しました。"},
    {100, "ファイル作成エラー"},
    {200, "sddオープンエラー"},
    {201, "sddが適切な長さでありません。"},
    {202, "sddリードエラー"},
    {203, "GFBデータのエラー"},
    {204, "GFCデータのエラー"},
    {205, "その他ロードエラー"},
    {206, "PGIデータのエラー"},
    {207, "CRIデータのエラー"},
    {208, "WMIデータのエラー"},
    {209, "RCPデータのエラー"},
    {210, "ISTデータのエラー"},
    {211, "GPTデータのエラー"},
    {299, "sddのバージョンが異なります。"},
    {1000, "サウンド読み込み中のエラー"},
    {20000, "bgm.dbの読み込みに失敗しました"},
};

constexpr const char* kUnknownCodeText = "不明なエラー発生。";
}  // namespace

void FormatMessageCode(int code, char* text, size_t size) {
    // Without a buffer there is nowhere to put even a terminator, so the call does nothing.
    if (text == nullptr || size == 0) return;
    const char* what = kUnknownCodeText;
    for (const CodeText& entry : kCodeTexts) {
        if (entry.code == code) {
            what = entry.text;
            break;
        }
    }
    // The number is padded to three places but not cut: 4 gives two spaces and "4:", -2 gives "
    // -2:", and 20000 keeps its five digits.
    std::snprintf(text, size, "%3d:%s", code, what);
}
