// One dungeon's description, from its ".dgn" file, and the one of the dive in
// play. The session writes the floor reached into CurrentDungeon's depth when
// the dive ends.
#pragma once

#include <cstdint>

struct DungeonInfo {
    int16_t id = -1;
    char name[40] = {};
    char floor_view[15] = {};  // print format of a floor's name, one integer
    char last_floor[15] = {};  // name of the last floor
    int16_t difficulty = 0;    // 0 tutorial, -1 trial, n > 0 stars
    int16_t equip_max = 0;     // 0 … 10
    int16_t item_max = 0;      // 0 … 3
    int16_t depth = 1;         // 1 … 99 floors; the floor reached after a dive
    char description[3][40] = {};
    char thumbnail_filepath[12] = {};
};

extern DungeonInfo CurrentDungeon;
