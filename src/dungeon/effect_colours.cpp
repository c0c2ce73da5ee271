// Colour and blend choices keyed by effect type numbers.
#include "dungeon/effect_primitives.h"
#include "dungeon/field_view.h"
#include "kit/blend.h"
#include "kit/draw_state.h"

namespace {
constexpr int kElementTints[9][3] = {
    {170, 174, 176}, {230, 50, 50}, {240, 100, 0}, {180, 190, 60}, {50, 230, 50},
    {50, 180, 230},  {0, 70, 230},  {150, 60, 200}, {255, 185, 211},
};
// By element digit 0 … 5: the tint of SetTypeElementColour and the code of
// GetTypeElementCode.
constexpr int kDigitTints[6][3] = {
    {230, 50, 50}, {50, 60, 230}, {240, 240, 50}, {230, 180, 10}, {150, 160, 170}, {140, 40, 230},
};
constexpr int kDigitCodes[6] = {1, 6, 3, 2, 0, 7};
constexpr int kIndexA[6] = {2, 5, 0, 4, 5, 1};
constexpr int kIndexB[6] = {6, 2, 7, 5, 1, 4};

// In C++ the remainder takes the sign of the left operand, so -13 gives -3 and is turned into 3,
// which is fit for an index.
int NonNegativeDigit(int v) {
    const int d = v % 10;
    return d < 0 ? -d : d;
}
}  // namespace

// Turns map cells into plane pixels relative to the camera; ProjectMapPoint needs this step
// because FieldView.Project takes plane coordinates.
double EffectFlatX(double mapX) { return (mapX - FieldCamera.centreX) * kPlanePixelsPerCell + FieldCamera.planeX; }
double EffectFlatY(double mapY) { return (mapY - FieldCamera.centreY) * kPlanePixelsPerCell + FieldCamera.planeY; }

void ProjectMapPoint(int slot, double x, double y, double h) { FieldView.Project(slot, EffectFlatX(x), EffectFlatY(y), h); }

// Even tens add and odd tens subtract: 105 % 20 = 5 adds, while its twin 115 % 20 = 15 subtracts.
void SetTypeBlendAddSub(int type, int strength) {
    SetBlendMode(type % 20 < 10 ? kit::kBlendAdd : kit::kBlendSubtract, strength);
}

void SetTypeBlendAlphaSub(int type, int strength) {
    SetBlendMode(type % 20 < 10 ? kit::kBlendAlpha : kit::kBlendSubtract, strength);
}

// An index outside 0 to 8 leaves the earlier tint in force rather than resetting it.
void SetElementColour(int index) {
    if (index < 0 || index > 8) return;
    SetDrawTint(kElementTints[index][0], kElementTints[index][1], kElementTints[index][2]);
}

// Types 2000 to 6999 carry the digit in the hundreds, so 3450 gives 4; elsewhere it is the units
// digit, so 10234 also gives 4.
int ElementDigit(int type) {
    if (type >= 2000 && type <= 6999) return NonNegativeDigit((type % 1000) / 100);
    return NonNegativeDigit(type);
}

void SetTypeElementColour(int type) {
    const int d = ElementDigit(type);
    if (d > 5) return;
    SetDrawTint(kDigitTints[d][0], kDigitTints[d][1], kDigitTints[d][2]);
}

int GetTypeElementCode(int type) {
    const int d = ElementDigit(type);
    // The fallback 0 is also the code of digit 4, so a caller cannot tell the two apart.
    return d > 5 ? 0 : kDigitCodes[d];
}

int MapElementIndexA(int i) { return i >= 0 && i < 6 ? kIndexA[i] : 0; }
int MapElementIndexB(int i) { return i >= 0 && i < 6 ? kIndexB[i] : 0; }
