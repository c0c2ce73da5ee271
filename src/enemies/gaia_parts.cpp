// The Gaia's bodies and blocks: a body follows its part of the chain while
// its Gaia holds it; the blocks' fall and the drawing of the family come
// with the boss's behaviour and drawing.
#include "enemies/gaia.h"

bool ENK_GaiaBody::SpawnSetup(DungeonSession*, LOADDRAWER*) {
    z = 0.0;
    state = 0;
    hyper = 1;
    SetPoint3D(&posX, x, y, 0.0);
    return true;
}

void ENK_GaiaBody::ForgetCharacter(DungeonSession* session, const CharState* removed) {
    Enemy::ForgetCharacter(session, removed);
    if (removed && removed == static_cast<const CharState*>(bodyHead)) {
        bodyHead = nullptr;
        head = nullptr;
    }
}

// The full version also copies the head's damage factor, ends a body whose
// Gaia has let it go and turns its sprite along the chain.
bool ENK_GaiaBody::Behave(DungeonSession* session) {
    if (parent && parent->links && bodyHead && head) UpdatePart(*this, session, bodyHead->actionCode);
    return false;
}

// The full version spins the block while it falls, strikes below it and
// lands with its effects.
bool ENK_GaiaBlock::SpawnSetup(DungeonSession*, LOADDRAWER*) { return true; }
bool ENK_GaiaBlock::Behave(DungeonSession*) { return false; }

// The family's pictures are drawn with the boss's drawing.
void ENK_Gaia::Draw(DungeonSession*, int) {}
void ENK_GaiaBody::Draw(DungeonSession*, int) {}
void ENK_GaiaBlock::Draw(DungeonSession*, int) {}
void ENK_GaiaBlock::DrawShadow(DungeonSession*) {}
