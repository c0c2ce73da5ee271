// The magic shop's services: lists, targets and results.
#include "town/magic_services.h"

#include "event/message_window.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace {
// Works out what an item would become by replaying materials on its handle. A bag entry offered to
// a service is filed as candidate, material, both or neither; SetTarget then takes one candidate,
// and ComputeResult applies the attached materials in order. The replay starts again from target
// at each call, so taking a material back needs just a smaller n. The lists, cursors and target,
// before and result live in MagicStoreSeed and are shared by the three services. IsValidTarget
// serves twice: it admits a target, and it tells when a result can take no more.
bool IdExists(int id) { return FindItemHandleById(ItemTable, id) >= 0; }

bool IsScrollId(int id) { return id >= 2000 && id <= 2999; }
// The charms of the 3000 band that rise in tiers of 2.
bool IsCharmId(int id) { return id >= 3000 && id <= 3999 && id % 100 >= 50; }
bool IsPowerUpMaterialId(int id) {
    return (id >= 20000 && id <= 20999) || id == kPowerUpMaterialIds[0] || id == kPowerUpMaterialIds[1];
}
bool IsOreId(int id) { return id >= 22300 && id <= 22400; }

// A scroll rises by 10, every other tier by 2.
int NextTierId(int id) { return IsScrollId(id) ? id + 10 : id + 2; }

// The whole part of a material's effect value, held to an int.
int MaterialPoints(ItemHandle m) {
    const ItemRecord* r = ItemRecordOf(m);
    // NaN is caught first because clamp lets it through and casting it to int is undefined.
    // Otherwise 12.7 gives 12, -3.9 gives -3 and 1e12 gives INT_MAX.
    if (!r || std::isnan(r->value1)) return 0;
    return static_cast<int>(std::clamp(std::trunc(r->value1), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// A missing record or a divisor of 0 gives 1, so the previews can divide without a check.
int UsesDivisorOf(ItemHandle h) {
    const ItemRecord* r = ItemRecordOf(h);
    return r && r->chargeDivisor != 0 ? r->chargeDivisor : 1;
}

void CopyName(char* out, const char* name) { std::snprintf(out, kMagicServiceNameSize, "%s", name); }

void ShowLines(const char* line1, const char* line2) { MessageWindow.SetMessage(line1, line2, -1, -1, false); }
}  // namespace

// materialCapacity is declared before materials, so it is set when the vector takes its size.
// Swapping the two in the class would size the vector from an unset value.
MagicStoreSeed::MagicStoreSeed(int capacity) : materialCapacity(std::max(capacity, 0)), materials(materialCapacity) {
    ClearCandidates();
}

bool MagicStoreSeed::SetTarget(ItemHandle) { return false; }
bool MagicStoreSeed::IsValidTarget(ItemHandle) const { return false; }

void MagicStoreSeed::ClearCandidates() {
    std::fill(std::begin(candidates), std::end(candidates), ItemSlot{});
    std::fill(materials.begin(), materials.end(), ItemSlot{});
    for (int l = 0; l < 2; ++l) {
        listCursor[l] = listScroll[l] = 0;
        listLast[l] = -1;
    }
}

// The count stops at the first empty handle, so it needs the entries packed from the front. The
// scroll moves just far enough to show the cursor: cursor 12 with scroll 0 gives scroll 1.
void MagicStoreSeed::ClampCursor() {
    int used = 0;
    while (used < materialCapacity && materials[used].handle >= 0) ++used;
    listLast[1] = used - 1;
    listCursor[1] = std::clamp(listCursor[1], 0, std::max(listLast[1], 0));
    while (listCursor[1] >= listScroll[1] + kMagicListRows) ++listScroll[1];
    while (listCursor[1] < listScroll[1]) --listScroll[1];
    listScroll[1] = std::max(listScroll[1], 0);
}

void MagicStoreSeed::AddCandidate(const ItemSlot& entry) {
    // Looked up before the add, since afterwards the handle would be found either way. A handle
    // already listed leaves the last index as it was.
    const bool known = FindPairByKey(candidates, kMagicCandidateCapacity, entry.handle) >= 0;
    if (AddToSlotList(candidates, kMagicCandidateCapacity, entry.handle, entry.count) > 0 && !known) ++listLast[0];
}

void MagicStoreSeed::AddMaterial(const ItemSlot& entry) {
    const bool known = FindPairByKey(materials.data(), materialCapacity, entry.handle) >= 0;
    if (AddToSlotList(materials.data(), materialCapacity, entry.handle, entry.count) > 0 && !known) ++listLast[1];
}

bool MagicStoreSeed::TakeTarget(ItemHandle h) {
    // A refused handle leaves the earlier target, before and result in place.
    if (!IsValidTarget(h)) return false;
    target = before = result = h;
    return true;
}

// ---- 魔力増幅 ----

void MSS_POWERUP::OfferItem(const ItemSlot* entry) {
    if (!entry || entry->handle < 0) return;
    const int id = ItemIdOf(entry->handle);
    // The two tests are independent, so an item with charges and a material ID lands in both
    // lists. Full items are listed too and refused later by SetTarget.
    if (GetMaxCharges(entry->handle) != 0 && !IsWeaponId(id)) AddCandidate(*entry);
    if (IsPowerUpMaterialId(id)) AddMaterial(*entry);
}

void MSS_POWERUP::GetName(char* out) const { CopyName(out, "魔力増幅"); }

void MSS_POWERUP::ShowDescription() const {
    ShowLines("精石などのマジックアイテムを使用して", "アイテムの使用回数を増やします。");
}

bool MSS_POWERUP::SetTarget(ItemHandle h) {
    if (!TakeTarget(h)) return false;
    lastAmount = 0;
    return true;
}

bool MSS_POWERUP::IsValidTarget(ItemHandle h) const { return h >= 0 && ItemRecordOf(h) && !IsItemFull(h); }

void MSS_POWERUP::ComputeResult(const int* attached, int n, bool quiet) {
    result = target;
    long long sum = 0;
    for (int i = 0; attached && i < n && attached[i] != -1; ++i) {
        // Each material is measured against the target as it came in.
        const int amount = GetPowerUpAmount(attached[i], target);
        // Skipping a 0 lets lastAmount keep the last amount that counted.
        if (amount == 0) continue;
        sum += amount;
        if (!quiet) lastAmount = amount;
    }
    // A negative total counts as 0, so materials can't drain the target. The sum is long long up
    // to here so that adding many int amounts can't overflow.
    sum = std::clamp<long long>(sum, 0, kMaxHandleCharges);
    result = SetItemCharges(target, HandleCharges(target) + static_cast<int>(sum));
}

void MSS_POWERUP::DrawPreview(int t, double ax, double ay, double bx, double by) const {
    DrawPreviewMarks(PreviewText::Gain, static_cast<double>(lastAmount) / UsesDivisorOf(result), !IsValidTarget(result),
                     t, ax, ay, bx, by);
}

// ---- 魔法陣強化 ----

void MSS_FORCEUP::OfferItem(const ItemSlot* entry) {
    if (!entry || entry->handle < 0) return;
    const int id = ItemIdOf(entry->handle);
    // The ID test is needed because IsValidTarget also says yes to IDs that are neither scroll nor
    // charm.
    if ((IsScrollId(id) || IsCharmId(id)) && IsValidTarget(entry->handle)) AddCandidate(*entry);
    if (id == kSpellCrystalId) AddMaterial(*entry);
}

void MSS_FORCEUP::GetName(char* out) const { CopyName(out, "魔法陣強化"); }

void MSS_FORCEUP::ShowDescription() const { ShowLines("術式結晶を使用して", "スクロールを強化します。"); }

bool MSS_FORCEUP::SetTarget(ItemHandle h) { return TakeTarget(h); }

bool MSS_FORCEUP::IsValidTarget(ItemHandle h) const {
    if (h < 0 || !ItemRecordOf(h)) return false;
    const int id = ItemIdOf(h);
    // 2005 % 20 is 5, so it may become 2015, whose remainder 15 ends the line.
    if (IsScrollId(id)) return id % 20 < 10 && IdExists(id + 10);
    // 3097 (remainder 47) can still become 3099; 3098 can't rise.
    if (IsCharmId(id)) return id % 50 < 48 && IdExists(id + 2);
    return true;  // never a candidate
}

void MSS_FORCEUP::ComputeResult(const int* attached, int n, bool) {
    result = target;
    for (int i = 0; attached && i < n && attached[i] != -1; ++i) {
        // Checked before each tier, as the lookup below relies on the next ID existing. Two
        // crystals on 2005 give 2015, and the second changes nothing.
        if (!IsValidTarget(result)) break;
        const ItemHandle next = FindItemHandleById(ItemTable, NextTierId(ItemIdOf(result)));
        result = SetItemCharges(next, HandleCharges(result));
    }
}

void MSS_FORCEUP::DrawPreview(int, double, double, double, double) const {}

// ---- 武器鋳造 ----

double SmithyChargeFactor(int id) {
    // Four points are worth 4 charges at remainder 1, 3 at remainder 3 and 1 at remainder 7.
    switch (id % 20) {
    case 3: return 0.75;
    case 5: return 0.5;
    case 7: return 0.25;
    case 9: return 0.2;
    default: return 1.0;
    }
}

int SmithyRankUpCost(int id) {
    switch (id % 20) {
    case 1: return 6;
    case 3: return 10;
    case 5: return 24;
    case 7:
    case 9: return 26;
    default: return 0;
    }
}

void MSS_BLACKSMITH::OfferItem(const ItemSlot* entry) {
    if (!entry || entry->handle < 0) return;
    const int id = ItemIdOf(entry->handle);
    if (IsWeaponId(id)) AddCandidate(*entry);
    if (IsOreId(id)) AddMaterial(*entry);
}

void MSS_BLACKSMITH::GetName(char* out) const { CopyName(out, "武器鋳造"); }

void MSS_BLACKSMITH::ShowDescription() const {
    ShowLines("金属製の武器を強化します。", "強力な素材を与えるとランクアップもできます。");
}

bool MSS_BLACKSMITH::SetTarget(ItemHandle h) {
    shownPower = 0.0;
    levelUp = 0;
    return TakeTarget(h);
}

// Full here means at min(|maxCharges|, 63): a handle holds no more, so the
// charges added below never reach into the record index.
bool MSS_BLACKSMITH::IsValidTarget(ItemHandle h) const {
    if (h < 0 || !ItemRecordOf(h)) return false;
    // A weapon short of full can be charged whatever its tier. A full one needs a tier above it:
    // remainder 17 of 50 can go on to 19, remainder 19 can't.
    if (!IsItemFull(h)) return true;
    const int id = ItemIdOf(h);
    return id % 50 < 19 && IdExists(id + 2);
}

// Spends each material point by point: on charges while the weapon has room, then towards the next
// tier, and after a rank-up on charges again.
void MSS_BLACKSMITH::ComputeResult(const int* attached, int n, bool quiet) {
    shownPower = 0.0;
    result = target;
    int progress = 0;  // points towards the rank-up, kept across materials
    for (int i = 0; attached && i < n && attached[i] != -1; ++i) {
        int points = MaterialPoints(attached[i]);
        levelUp = 0;
        if (!quiet) shownPower = 0.0;
        ItemHandle base = result;
        double acc = 0.0;
        bool costPaid = false;
        // A material of no or negative points adds nothing.
        while (points > 0) {
            if (!IsValidTarget(result)) break;
            const int id = ItemIdOf(result);
            if (!IsItemFull(result)) {
                const double f = SmithyChargeFactor(id);
                acc += f;
                // Adding to a handle adds charges. They are counted from base and rounded up, so
                // at 0.25 a point the first point gives 1 charge and the fifth makes it 2. The
                // fraction is dropped with the material.
                result = base + static_cast<int>(std::ceil(acc));
                if (!quiet) shownPower += f;
                --points;
                continue;
            }
            if (!costPaid) {
                // Paid once per material, even if it goes on to raise the weapon twice. At
                // remainder 1, a material of 10 points keeps 4, and one of 6 keeps none and makes
                // no progress.
                points -= SmithyRankUpCost(id);
                costPaid = true;
            }
            if (points <= 0) {
                if (!quiet && shownPower == 0.0) shownPower = -1.0;
                break;
            }
            ++progress;
            --points;
            const ItemRecord* r = ItemRecordOf(result);
            // A weapon with maxCharges 10 rises after 5 progress points. IsValidTarget has already
            // made sure that the record and id + 2 exist.
            if (progress >= std::abs(static_cast<int>(r->maxCharges)) * 0.5) {
                // base moves along with result, so leftover points charge the new weapon; the old
                // charges are not carried over.
                result = base = FindItemHandleById(ItemTable, id + 2);
                acc = 0.0;
                progress = 0;
                if (!quiet) {
                    levelUp = 1;
                    shownPower += 64.0;
                }
            }
        }
    }
}

void MSS_BLACKSMITH::DrawPreview(int t, double ax, double ay, double bx, double by) const {
    PreviewText kind = PreviewText::None;
    // Tested first, because a rank-up also adds 64 to shownPower, which would otherwise be drawn
    // as a gain.
    if (levelUp) kind = PreviewText::LevelUp;
    else if (shownPower == -1.0) kind = PreviewText::NoUse;
    else if (shownPower != 0.0) kind = PreviewText::Gain;
    DrawPreviewMarks(kind, shownPower / UsesDivisorOf(result), !IsValidTarget(result), t, ax, ay, bx, by);
}
