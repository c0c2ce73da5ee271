// The camp menu's texts and the whole map's legend.
#include "town/camp_menu.h"
#include "town/camp_menu_texts.h"
#include "town/facility_menu.h"

#include <cstdio>

// The index is the menu cursor, so the order must match the cases in MainMenuAction. Rows 6 and 7
// come last because CampMainRowCount cuts them off the end. For row 7 only the help is used from
// here; its title comes from CampStoreRowText.
const CampRowText kCampRows[kCampMainRowMax] = {
    {"休息を取る", "満腹度を20%消費し体力全回復、", "及び状態異常を回復します。"},
    {"マップ全域を見る", "詳細なマップを見られます。", ""},
    {"リング変更", "装備する指輪を変更します。", "リングは３つまで装備できます。"},
    {"取得物の確認", "取得した素材などのアイテムを確認します。", ""},
    {"オプション", "オプション画面を開きます。", ""},
    {"戻る", "ダンジョン探索を再開します。", ""},
    {"アイテム取替", "所持しているアイテムを確認します。", "ギアの変更等ができます。"},
    {"ストア：雑貨屋", "このダンジョン内ストアを利用します。", ""},
};

// Null leaves the row blank in DrawMainMenu.
const char* CampStoreRowText(int storeCode) {
    switch (storeCode) {
    case kWorkshopCode: return "ストア：合成加工屋";
    case kMagicShopCode: return "ストア：魔法屋";
    case kStoreCode: return "ストア：雑貨屋";
    default: return nullptr;
    }
}

// A result of 0 also removes row 7 from the main menu, so a new store code needs an entry here and
// in CampStoreRowText.
int CampStoreCode(int useCode) {
    switch (useCode) {
    case 1170: return kWorkshopCode;
    case 1171: return kMagicShopCode;
    case 1172: return kStoreCode;
    default: return 0;  // 1173 … 1179 name no store
    }
}

// Null means that the cell has no legend and DrawWholeMap writes nothing.
const char* CampLegendText(int code) {
    static const char* const kRoomEffects[7][2] = {
        {"攻撃／防御力アップ(1度)", "攻撃／防御力アップ(無限)"},
        {"移動力アップ(1度)", "移動力アップ(無限)"},
        {"自動回復状態化(1度)", "自動回復状態化(無限)"},
        {"HP全回復(1度)", "HP全回復(無限)"},
        {"満腹度全回復(1度)", "満腹度全回復(無限)"},
        {"ハイパーモード化(1度)", "ハイパーモード化(無限)"},
        {"明かりを灯す(1度)", "明かりを灯す(無限)"},
    };
    if (code == 50) return "未解錠スイッチ";
    if (code == 51) return "解錠済みスイッチ";
    if (code == 52) return "宝部屋用未解錠スイッチ";
    if (code >= 70 && code <= 73) return "宝箱";
    if (code == 90 || code == 99) return "閉鎖";
    if (code == 121) return "次のフロアへ";
    // The last digit picks the effect and the tens pick the column, one use or unlimited: 163
    // gives row 3, column 1, the unlimited HP recovery. Codes 157 to 159 match neither range and
    // get no text.
    if (code >= 150 && code <= 156) return kRoomEffects[code - 150][0];
    if (code >= 160 && code <= 166) return kRoomEffects[code - 160][1];
    if (code == 170) return "加工屋";
    if (code == 171) return "魔法屋";
    if (code == 172) return "雑貨屋";
    if (code >= 200 && code <= 299) return "ワープポイント";
    return nullptr;
}

void CampBackgroundPath(const char* mapChipName, char* path, int size) {
    // A long name is cut to fit and the result is still terminated. The fixed parts take 20
    // characters, so the 64 bytes that CampSetUp passes leave 43 for the name.
    std::snprintf(path, static_cast<size_t>(size), "graphic\\S\\b\\dgn_%s.jpg", mapChipName);
}
