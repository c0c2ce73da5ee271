/*
 * Turns the records of the map-effect table into drawings. DrawMapEffect takes one slot or the
 * overlay group, looks up the family whose type range holds the record, projects the record into
 * an EffectFrame and hands that to the family's function. The frame refers to the record itself,
 * so an end flag set while drawing stays in the table for the next update. The same range table
 * answers which types last one frame, and the small helpers serve the family functions.
 */
#include "dungeon/map_effect_draw.h"

#include "core/graphic_loading.h"
#include "dungeon/effect_primitives.h"
#include "dungeon/field_view.h"
#include "dungeon/map_effect_frame.h"
#include "dungeon/session.h"
#include "kit/draw_state.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// The ranges include both ends and do not overlap, so the order of the rows has no effect. A new
// row has to keep that, since FindFamily returns the first match.
const MapEffectFamily kMapEffectFamilies[] = {
    {1, 16, DrawFieldMark, nullptr},
    {100, 1298, DrawElementBlock, IsOneFrameElementBlock},
    {3000, 4999, DrawScreenEffect, IsOneFrameScreenEffect},
    {10000, 10140, DrawItemEffect, IsOneFrameItemEffect},
    {15000, 15020, DrawItemEffect, IsOneFrameItemEffect},
    {20000, 20999, DrawItemEffect, IsOneFrameItemEffect},
    {200000, 201010, DrawItemEffect, IsOneFrameItemEffect},
    {300000, 300000, DrawItemEffect, IsOneFrameItemEffect},
    {21000, 21011, DrawMagicEffect, IsOneFrameMagicEffect},
    {24000, 24502, DrawMagicEffect, IsOneFrameMagicEffect},
    {25000, 28999, DrawMagicEffect, IsOneFrameMagicEffect},
    {2028000, 2028999, DrawMagicEffect, IsOneFrameMagicEffect},
    {22000, 22242, DrawAttackEffect, IsOneFrameAttackEffect},
    {22300, 22553, DrawShotEffect, IsOneFrameShotEffect},
    {30000, 30999, DrawStatusMark, IsOneFrameStatusMark},
    {40000, 69002, DrawEnemyKindEffect, IsOneFrameEnemyKindEffect},
};
const int kMapEffectFamilyCount = static_cast<int>(std::size(kMapEffectFamilies));

namespace {
const MapEffectFamily* FindFamily(int type) {
    for (const MapEffectFamily& f : kMapEffectFamilies) {
        if (type >= f.low && type <= f.high) return &f;
    }
    return nullptr;
}
}  // namespace

void EffectFrame::ProjectAt(double height, double& sx, double& sy) const {
    // Overwrites vertex slot 0 of FieldView, so a point kept there has to be read before this
    // call.
    FieldView.Project(0, flatX, flatY, height);
    sx = std::trunc(FieldView.slots[0].x);
    sy = std::trunc(FieldView.slots[0].y);
}

EffectFrame MakeEffectFrame(DungeonSession& session, int slot) {
    MapEffect& e = session.mapEffects[slot];
    EffectFrame f{session, e, slot, EffectFlatX(e.x), EffectFlatY(e.y), 0.0, 0.0, 0.0};
    f.scale = FieldView.ScaleAtCell(e.x, e.y, e.height);
    f.ProjectAt(e.height, f.screenX, f.screenY);
    return f;
}

int LazyEffectImage(int& handle, const char* name) {
    if (handle == -1) LoadGraphicEntry(handle, name);
    return handle;
}

MgRecord* EffectMagicObject(DungeonSession& session, int index) {
    if (index < 1 || index >= kMgCount) return nullptr;
    return &session.mgs[index];
}

int ClampEffectCount(int count) { return std::clamp(count, 0, kMaxEffectCount); }

// Length 20 at age 5 with k 255 gives 15 × 255 / 20 = 191. At age 25 the result is −63: past its
// length the fade goes negative instead of stopping at 0.
int EffectFade(int length, int age, int k) {
    if (length <= 0) return 0;
    const long long v = (static_cast<long long>(length) - age) * k / length;
    return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

bool IsOneFrameEffectType(int type) {
    const MapEffectFamily* family = FindFamily(type);
    return family != nullptr && family->isOneFrame != nullptr && family->isOneFrame(type);
}

void DrawMapEffect(DungeonSession* session, int slot) {
    if (session == nullptr) return;
    int from = slot, to = slot + 1;
    if (slot == -1) {
        from = kMapEffectOverlayGroup * kMapEffectGroupSize;
        to = kMapEffectCount;
    }
    // Slot 400 would make `to` 401, and a slot below −1 a negative `from`; both are refused before
    // the table is indexed.
    if (from < 0 || to > kMapEffectCount) return;
    for (int i = from; i < to; ++i) {
        const MapEffect& e = session->mapEffects[i];
        if (e.delay > 0 || e.type == 0) continue;
        const MapEffectFamily* family = FindFamily(e.type);
        if (family == nullptr) continue;
        EffectFrame frame = MakeEffectFrame(*session, i);
        family->draw(frame);
        // Every type leaves the kit as it found it, also when it returned early.
        SetBlendMode(0, 255);
        SetDrawTint(255, 255, 255);
    }
}
