// The heroine's sprite on the play field.
#include "characters/player.h"

#include "characters/character_sprite.h"
#include "core/game_state.h"
#include "dungeon/effect_primitives.h"
#include "dungeon/field_view.h"

// Projects her position to the screen and draws her sprite there. Height counts from the standing
// 0.75, so z 1.0 draws at 0.25; action codes 0x60000 to 0x7FFFF do not sink below 0. Both sprite
// handles are cleared before drawing.
void Player::Draw(DungeonSession* session, int reflection) {
    double hz = z - 0.75;
    if (z < 0.75 && actionCode >= 0x60000 && actionCode <= 0x7FFFF) hz = 0.0;
    const double sx = EffectFlatX(x), sy = EffectFlatY(y);
    const double scale = FieldView.ScaleAt(sx, sy, hz);
    FieldView.Project(0, sx, sy, hz);
    const FieldScreenPoint at = FieldView.slots[0];
    LastSpriteHandles[0] = LastSpriteHandles[1] = -1;
    DrawCharacterSprite(NOWCHARACTER, session, this, &actionCode, &AnimCounter, HeroineDirection(BodyFacing), DrawAlpha,
                        reflection, LastSpriteHandles, at.x, at.y, scale);
}
