// Play records kept with the save slots.
#pragma once

#include <cstdint>

#include "items/item_handle.h"

// The save slot in use, 0 … 7; 8 or more (read unsigned) means none.
extern int8_t CurrentSaveSlot;

// Seven play statistics; entry 5 is the money earned, entry 6 the best clear
// time (999999 until a clear).
constexpr int kPlayStatCount = 7;
constexpr int kStatMoneyEarned = 5;
constexpr int kStatBestClearTime = 6;
constexpr uint32_t kNoClearTime = 999999;
extern uint32_t PlayStatistics[kPlayStatCount];

// The message code the title shows; 0 for none.
extern int TitleMessageCode;

// The slot's name: four indexes into the title's name-character table, 0xFF
// for an empty place.
constexpr int kSaveNameSize = 4;
extern uint8_t SaveName[kSaveNameSize];
// Play time in frames before the current scene (SceneFrameCount adds to it).
extern int PlayTimeBase;
// Dungeons visited, by number; 0 ends the list.
constexpr int kVisitedDungeonCount = 80;
extern uint8_t VisitedDungeonList[kVisitedDungeonCount];
// The gear slots as they were when the dive started; -1 outside a dive.
constexpr int kDiveGearCount = 3;
extern ItemHandle DiveGearSlots[kDiveGearCount];
// The minimap setting, 0 … 2.
extern int MiniMapMode;
