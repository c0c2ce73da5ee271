/*
 * Defines the shared camera centre and shake values, all shakes starting at zero.
 */
#include "dungeon/field_globals.h"

FieldCameraState FieldCamera;
int ScreenShakeX = 0, ScreenShakeY = 0;
int ShakeRequestX = 0, ShakeRequestY = 0;
