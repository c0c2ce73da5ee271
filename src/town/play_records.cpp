/*
 * Holds the save slots' play records at values meaning nothing yet: no slot, clear time, name or
 * dungeon.
 */
#include "town/play_records.h"

int8_t CurrentSaveSlot = 8;
uint32_t PlayStatistics[kPlayStatCount] = {0, 0, 0, 0, 0, 0, kNoClearTime};
int TitleMessageCode = 0;
uint8_t SaveName[kSaveNameSize] = {0xFF, 0xFF, 0xFF, 0xFF};
int PlayTimeBase = 0;
uint8_t VisitedDungeonList[kVisitedDungeonCount] = {};
ItemHandle DiveGearSlots[kDiveGearCount] = {-1, -1, -1};
int MiniMapMode = 1;
