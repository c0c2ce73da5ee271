// What every map-effect type shares: the record being drawn with its place
// on the field, random values fixed per record, the image rule and the end
// test. A family is a function over an EffectFrame; DrawMapEffect finds it
// by type in kMapEffectFamilies and resets blend and tint after it returns.
#pragma once

#include "core/random.h"
#include "dungeon/map_effects.h"

struct MgRecord;
class DungeonSession;

struct EffectFrame {
    DungeonSession& session;
    MapEffect& e;
    int slot;
    double flatX;    // plane position of the record
    double flatY;
    double screenX;  // the record projected at its height (vertex slot 0)
    double screenY;
    double scale;    // sprite scale at the record

    // A value of the random table; the index keeps its low 7 bits.
    static int Random(int mix) { return RandomTable[mix & (kRandomTableSize - 1)]; }
    void End() { e.endFlag = 1; }
    // The end test of types whose length is known: sets the end flag and
    // returns true when age ≥ length (so a length of 0 or less ends at once).
    bool EndWhenOver(int length) {
        if (e.age < length) return false;
        End();
        return true;
    }
    // Projects the record's map position, raised to `height`, into slot 0
    // and returns the truncated screen point through sx, sy.
    void ProjectAt(double height, double& sx, double& sy) const;
};

// Builds the frame of record `slot`: position, projection at its height and
// scale.
EffectFrame MakeEffectFrame(DungeonSession& session, int slot);

// Image n (from 1) of a table of `count` handles, −1 past it.
inline int EffectImage(const int* table, int count, int n) {
    return (table != nullptr && n >= 1 && n <= count) ? table[n - 1] : -1;
}
// Loads entry `handle` from "graphic\" + name on first use (while it is −1).
int LazyEffectImage(int& handle, const char* name);

// The magic object `index` (1 … 127) of the session, or null.
MgRecord* EffectMagicObject(DungeonSession& session, int index);

// (length − age) × k / length in 64 bits held to the int range (0 for a
// length of 0 or less): the usual fade of a blend strength.
int EffectFade(int length, int age, int k);

// Drawing counts taken from parameters are held to 0 … 512.
constexpr int kMaxEffectCount = 512;
int ClampEffectCount(int count);

// A family of types: [low, high], its drawing and which of its types are
// one-frame types (null: none).
using MapEffectFamilyFn = void (*)(EffectFrame& frame);
using OneFrameTypeFn = bool (*)(int type);
struct MapEffectFamily {
    int low;
    int high;
    MapEffectFamilyFn draw;
    OneFrameTypeFn isOneFrame;
};
extern const MapEffectFamily kMapEffectFamilies[];
extern const int kMapEffectFamilyCount;

// The families.
void DrawFieldMark(EffectFrame& frame);      // 1 … 16
void DrawElementBlock(EffectFrame& frame);   // 100 … 1298
bool IsOneFrameElementBlock(int type);
void DrawScreenEffect(EffectFrame& frame);   // 3000 … 4999
bool IsOneFrameScreenEffect(int type);
// The families from 10000 up (item and pickup effects; magic circles and
// magic effects; attacks and impacts; status marks; enemy kinds; balls,
// bombs, shots and lasers).
void DrawItemEffect(EffectFrame& frame);
bool IsOneFrameItemEffect(int type);
void DrawMagicEffect(EffectFrame& frame);
bool IsOneFrameMagicEffect(int type);
void DrawAttackEffect(EffectFrame& frame);
bool IsOneFrameAttackEffect(int type);
void DrawShotEffect(EffectFrame& frame);
bool IsOneFrameShotEffect(int type);
void DrawStatusMark(EffectFrame& frame);
bool IsOneFrameStatusMark(int type);
void DrawEnemyKindEffect(EffectFrame& frame);
bool IsOneFrameEnemyKindEffect(int type);
