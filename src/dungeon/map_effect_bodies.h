// Effect bodies that several families draw with their own settings: the
// glow stream and glow cloud, the ring of glows, the ray burst, the flat
// shock ring and the explosion cluster. The caller sets the tint; the bodies
// set the blend per piece and return whether anything was drawn (the
// "until nothing is drawn" families end on false).
#pragma once

#include "dungeon/map_effect_frame.h"

// A stream of `count` soft glows rising from the record: glow i starts
// i × startStep frames late and lives `life` frames at a random place within
// `radius` cells, rising 1 height unit per `riseDivisor` frames, at
// scale × the field scale. Nothing while FieldFadeLevel is below 255 (and
// then it reports true, so the record lives on).
struct GlowStreamSettings {
    int startStep;
    int life;
    double radius;
    double riseDivisor;
    double scale;
    int blendMode;  // kit blend mode of the glows
};
bool DrawGlowStream(EffectFrame& f, const GlowStreamSettings& s, int count);

// A cloud of `count` glows flying out from the record.
struct GlowCloudSettings {
    int startStep;
    int life;
    double speed;
    double scale;
    double turn;         // turns per frame
    double startOffset;  // frames added to each glow's age for its distance
    int blendMode;
    int image = 0;        // glow picture: entry of LightballImages
    int transparent = 0;  // 1: the picture's own alpha
};
bool DrawGlowCloud(EffectFrame& f, const GlowCloudSettings& s, int count);

// `count` glows thrown outward from the record at height + 0.5 over
// `length` frames to `reach` cells at most, fading; blend additive or
// subtractive by `type`. The element blocks use 50 glows of size 0.35 to
// 1.6 cells.
void DrawGlowRing(EffectFrame& f, int type, int length, int count = 50, double reach = 1.6, double glowScale = 0.35);

// 14 rays round the record; strength (length − age) × 512 / length.
void DrawRayBurst(EffectFrame& f, int type, int length);

// The flat shock ring on the floor: full radius `radius` plane pixels.
void DrawFlatShockRing(EffectFrame& f, int type, int length, double radius);

// `count` bursts of explosions in two passes, spread `spread`; true while a
// burst was drawn.
bool DrawExplosionCluster(EffectFrame& f, int count, double spread);
