#include "town/system_menu.h"

uint8_t SystemMenuOpen = 0;
int SystemMenuState = 0;

bool RunSystemMenu(EventSystem&) {
    SystemMenuOpen = 0;
    return true;
}
