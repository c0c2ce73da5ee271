// Play records kept with the save slots.
#pragma once

#include <cstdint>

// The save slot in use, 0 … 7; 8 or more (read unsigned) means none.
extern int8_t CurrentSaveSlot;

// Seven play statistics; entry 5 is the money earned.
constexpr int kPlayStatCount = 7;
constexpr int kStatMoneyEarned = 5;
extern int PlayStatistics[kPlayStatCount];

// The message code the title shows; 0 for none.
extern int TitleMessageCode;
