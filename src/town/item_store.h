// The general store: buys single items from a stock of 100 entries and buys
// the player's items back. In town it sells from TownStoreStock (shared by
// every save slot), in a dungeon from the floor's own stock (none on most
// floors: the store then closes at once). Its screens are GameFloor codes:
//
//     23000 … 23099  the top menu ("アイテムを買う", "アイテムを売る",
//                    "所持品を確認"); 23000 entry, 23010/23011 back from a
//                    list, 23050 back from the gear screen (20030)
//     23100 … 23199  a list; the last digit names it (0 buy, 1 sell):
//                    +0 from the menu, +10 after a cancelled dialog, +20
//                    after a trade, 23131 the sell list after a sort
//     23200 … 23299  the quantity dialog of the list of the last digit
#pragma once

#include "items/item_lists.h"
#include "town/facility_menu.h"

#include <cstdint>

class StActiveSound;

// Screen codes (kStoreCode, 23000, is the entry).
constexpr int kStoreMenuBack = 23010;   // + list: back from the buy or sell list
constexpr int kStoreGearBack = 23050;   // back from the gear screen
constexpr int kStoreList = 23100;       // + list
constexpr int kStoreListCancelled = 23110;
constexpr int kStoreListTraded = 23120;
constexpr int kStoreSellSorted = 23131;
constexpr int kStoreDialog = 23200;     // + list
constexpr int kStoreGearScreen = 20030;
constexpr int kStoreListRows = 12;
constexpr int kStoreSlideFrames = 18;
constexpr int kStoreVoiceCount = 10;
// Screen passes in one frame at most (each switch runs the new screen's
// first step at once).
constexpr int kStorePassesPerFrame = 8;

// What one item of a handle is worth: the record's price, scaled for an
// item with charges by (charges / |maxCharges| + 0.5), truncated. 0 for no
// item.
int UnitValue(ItemHandle h);
// What the store asks for one item, and what it pays for one.
inline int StoreBuyingPrice(ItemHandle h) { return UnitValue(h); }
inline int StoreSellingPrice(ItemHandle h) { return UnitValue(h) / 2; }

class ItemStore : public WmapSpecialMenu {
public:
    // Chooses the stock and loads the shopkeeper's voices (in town, while
    // story counter 24 is 0); the rest waits for the first Update.
    ItemStore();
    ~ItemStore() override;

    // Cursors, scrolls, the quantity limit and the previews back to 0, then
    // CountHeldStock.
    void Reset() override;
    void Update() override;
    void Draw() override;
    // heldCounts and listLast anew; cursors and scrolls held to the lists.
    void CountHeldStock();

    // The largest quantity the dialog of list L may offer for the entry
    // under the cursor (selling never passes the money's cap).
    int QuantityLimit(int list) const;
    // The trades of the entry under the cursor; null when done, else the
    // refusal message.
    const char* Buy(int n);
    const char* Sell(int n);

    void DrawTopMenu(int alpha) const;
    void DrawBuyList(int x) const;
    void DrawSellList(int x, double factor) const;
    void DrawQuantityDialog(double fade, double burst) const;

    uint8_t voicesOn = 0;
    StActiveSound* voices[kStoreVoiceCount] = {};
    ItemSlot* stock = nullptr;       // kStoreStockSize entries; null: no store here
    int menuCursor = 0;              // top menu: 0 buy, 1 sell, 2 check; dialog: the quantity
    int listCursor[2] = {};
    int listScroll[2] = {};
    int maxQuantity = 0;
    int listLast[2] = {-1, -1};      // last used entry of the stock (0) and the bag (1)
    int previewSlide[2] = {};        // 0 … 18
    int unitPrices[kBagSize] = {};   // of the list on screen
    uint8_t heldCounts[kStoreStockSize] = {};
    int applyGraph = -1;             // "graphic\F_msg\shopapply.jpg" while open

private:
    // False when the store closed (the frame ends there).
    bool UpdateTopMenu(bool begin);
    void UpdateList(bool begin, int list);
    void UpdateDialog(bool begin, int list);
    void SwitchTo(int code);
    void Close();
    void PlayVoice(int first, int count);
    void ShowDescription(int list) const;
    int MoneyCap() const;
    void DrawListFrame(int x, const char* title, const char* header) const;
    void DrawTradeBurst(double burst) const;
};
