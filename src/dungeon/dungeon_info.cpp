/*
 * Defines the single shared DungeonInfo, which starts with id -1 and depth 1.
 */
#include "dungeon/dungeon_info.h"

DungeonInfo CurrentDungeon;
