#include "core/scene.h"
#include "town/title_scene.h"

#include <new>

Scene* CreateScene(int select) {
    switch (select) {
    case 0:
        return new (std::nothrow) scTitle();
    default:
        return nullptr;  // the play scene does not exist yet
    }
}
