// SDL scancodes to the DirectInput key codes the game stores.
#pragma once

#include <SDL_scancode.h>

namespace kit::detail {
// The DirectInput code of a scancode, or 0 when the key has none.
int DirectInputCode(SDL_Scancode scancode);
}
