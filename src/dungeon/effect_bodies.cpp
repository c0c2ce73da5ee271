// Bodies shared by several families.
#include "dungeon/map_effect_bodies.h"

bool DrawGlowStream(EffectFrame&, const GlowStreamSettings&, int) { return false; }
bool DrawGlowCloud(EffectFrame&, const GlowCloudSettings&, int) { return false; }
void DrawGlowRing(EffectFrame&, int, int) {}
void DrawRayBurst(EffectFrame&, int, int) {}
void DrawFlatShockRing(EffectFrame&, int, int, double) {}
bool DrawExplosionCluster(EffectFrame&, int, double) { return false; }
