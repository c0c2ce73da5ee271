// The element blocks drawn from pieces (sparks, crackle, smoke, muzzle
// flashes, hits, stars, debris, circles, lines and the marks round magic
// objects); DrawElementBlock dispatches to them.
#pragma once

struct EffectFrame;

void DrawBlockSparks(EffectFrame& f);         // 300 … 308
void DrawBlockCrackle(EffectFrame& f);        // 360 … 363, 370 … 371
void DrawBlockSmoke(EffectFrame& f);          // 380 … 384
void DrawBlockMuzzle(EffectFrame& f);         // 500 … 528, 550 … 578
void DrawBlockHit(EffectFrame& f);            // 700 … 709
void DrawBlockElementHit(EffectFrame& f);     // 721 … 726
void DrawBlockStars(EffectFrame& f);          // 740 … 758
void DrawBlockDebris(EffectFrame& f);         // 760 … 778
void DrawBlockCircles(EffectFrame& f);        // 1020 … 1038
void DrawBlockLines(EffectFrame& f);          // 1200 … 1258
void DrawBlockObjectMark(EffectFrame& f);     // 1260 … 1298
