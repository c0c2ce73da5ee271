#include "town/play_records.h"

int8_t CurrentSaveSlot = 8;
int PlayStatistics[kPlayStatCount] = {};
int TitleMessageCode = 0;
