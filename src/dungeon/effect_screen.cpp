// Screen-wide and scene effects, types 3000 … 4999.
#include "dungeon/map_effect_frame.h"

void DrawScreenEffect(EffectFrame&) {}
bool IsOneFrameScreenEffect(int type) {
    return (type >= 3400 && type <= 3402) || (type >= 3410 && type <= 3412) || type == 3420 || type == 3421 ||
           type == 3551 || type == 3560;
}
