// The magic shop's three services. Each sorts the bag into candidate
// targets and materials, takes one target, and works out from the materials
// attached so far what the target becomes: another ItemHandle (other
// charges, or the next tier's record), never a change to the item table.
//
//   MSS_POWERUP    "魔力増幅"   charges from magic materials (900, 901, 20000 … 20999)
//   MSS_FORCEUP    "魔法陣強化" the next tier of a scroll or charm, one spell crystal (21000) a tier
//   MSS_BLACKSMITH "武器鋳造"   charges for a weapon from ores (22300 … 22400), then its next tier
#pragma once

#include "items/item_lists.h"

#include <cstdint>
#include <vector>

constexpr int kMagicListRows = 12;           // rows shown of each list
constexpr int kMagicCandidateCapacity = kBagSize;
constexpr int kMagicServiceNameSize = 50;
constexpr int kPowerUpMaterialCapacity = 900;
constexpr int kForceUpMaterialCapacity = 10;
constexpr int kBlacksmithMaterialCapacity = 100;
constexpr int kSpellCrystalId = 21000;

class MagicStoreSeed {
public:
    // Empty candidates and `materialCapacity` empty materials.
    explicit MagicStoreSeed(int materialCapacity);
    MagicStoreSeed(const MagicStoreSeed&) = delete;
    MagicStoreSeed& operator=(const MagicStoreSeed&) = delete;
    virtual ~MagicStoreSeed() = default;

    // Sorts one bag entry into the candidates and/or the materials.
    virtual void OfferItem(const ItemSlot* entry) = 0;
    // The service's name into `out` (kMagicServiceNameSize bytes).
    virtual void GetName(char* out) const = 0;
    // The two description lines in the message window.
    virtual void ShowDescription() const = 0;
    // Takes h as the target (target = before = result = h) when it is valid;
    // the base refuses everything.
    virtual bool SetTarget(ItemHandle h);
    // Whether h can take one more material; never for -1. The base: never.
    virtual bool IsValidTarget(ItemHandle h) const;
    // result from target and the first n attached materials (to the first
    // -1); quiet leaves the preview fields of the last material alone.
    virtual void ComputeResult(const int* attached, int n, bool quiet) = 0;
    // The preview marks: t is the shop's circleFrame, (ax, ay) the after row,
    // (bx, by) where the flying icon lands.
    virtual void DrawPreview(int t, double ax, double ay, double bx, double by) const = 0;

    // Empties both lists; cursors and scrolls 0, both lasts -1. target,
    // before and result stay.
    void ClearCandidates();
    // Recounts the materials, then keeps their cursor within the list and
    // the scroll around the cursor.
    void ClampCursor();

    ItemSlot candidates[kMagicCandidateCapacity];
    int materialCapacity = 0;
    std::vector<ItemSlot> materials;  // materialCapacity entries
    int listCursor[2] = {0, 0};       // 0 candidates, 1 materials
    int listLast[2] = {-1, -1};       // index of the last entry; -1 empty
    int listScroll[2] = {0, 0};
    ItemHandle target = -1;
    ItemHandle before = -1;  // the result before the last attached material
    ItemHandle result = -1;

protected:
    // Stacks the entry onto the candidates; a new entry raises listLast[0].
    void AddCandidate(const ItemSlot& entry);
    // Adds the entry to the materials; only an entry the list took as a new
    // one raises listLast[1] (a full list drops it).
    void AddMaterial(const ItemSlot& entry);
    // target = before = result = h when valid; the validity.
    bool TakeTarget(ItemHandle h);
};

class MSS_POWERUP : public MagicStoreSeed {
public:
    MSS_POWERUP() : MagicStoreSeed(kPowerUpMaterialCapacity) {}
    void OfferItem(const ItemSlot* entry) override;
    void GetName(char* out) const override;
    void ShowDescription() const override;
    bool SetTarget(ItemHandle h) override;
    bool IsValidTarget(ItemHandle h) const override;
    void ComputeResult(const int* attached, int n, bool quiet) override;
    void DrawPreview(int t, double ax, double ay, double bx, double by) const override;

    int lastAmount = 0;  // charges the last material that added any added
};

class MSS_FORCEUP : public MagicStoreSeed {
public:
    MSS_FORCEUP() : MagicStoreSeed(kForceUpMaterialCapacity) {}
    void OfferItem(const ItemSlot* entry) override;
    void GetName(char* out) const override;
    void ShowDescription() const override;
    bool SetTarget(ItemHandle h) override;
    bool IsValidTarget(ItemHandle h) const override;
    void ComputeResult(const int* attached, int n, bool quiet) override;
    void DrawPreview(int t, double ax, double ay, double bx, double by) const override;
};

class MSS_BLACKSMITH : public MagicStoreSeed {
public:
    MSS_BLACKSMITH() : MagicStoreSeed(kBlacksmithMaterialCapacity) {}
    void OfferItem(const ItemSlot* entry) override;
    void GetName(char* out) const override;
    void ShowDescription() const override;
    bool SetTarget(ItemHandle h) override;
    bool IsValidTarget(ItemHandle h) const override;
    void ComputeResult(const int* attached, int n, bool quiet) override;
    void DrawPreview(int t, double ax, double ay, double bx, double by) const override;

    // Charge points the last material added, + 64 per rank-up it caused;
    // -1 when all its points went into a rank-up's cost.
    double shownPower = 0.0;
    uint8_t levelUp = 0;  // the last material raised the weapon a tier
};

// Charge gained per point and the rank-up cost in points, by ID mod 20.
double SmithyChargeFactor(int id);
int SmithyRankUpCost(int id);

// The rising text of a preview ("+%1.2f", "Level up!", "no use...") while
// 0 ≤ t ≤ 54, and "ＭＡＸ！！" while `maxed`.
enum class PreviewText { None, Gain, LevelUp, NoUse };
void DrawPreviewMarks(PreviewText kind, double gain, bool maxed, int t, double ax, double ay, double bx, double by);
