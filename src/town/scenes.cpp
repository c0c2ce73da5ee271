/*
 * Creates the title scene for 0 and the play scene for 1; other numbers or a failed allocation
 * give nullptr.
 */
#include "core/scene.h"
#include "town/play_scene.h"
#include "town/title_scene.h"

#include <new>

Scene* CreateScene(int select) {
    switch (select) {
    case 0:
        return new (std::nothrow) scTitle();
    case 1:
        return new (std::nothrow) scPlay();
    default:
        return nullptr;
    }
}
