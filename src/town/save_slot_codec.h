// The slot file "savedata\NN.sdd" and the general file "savedata\general.sdd"
// as bytes in memory: built from the saved globals and decoded into them.
// The file operations (save_slots.h) and the save tool use these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Result codes of the save files.
constexpr int kSaveOk = 0;
constexpr int kSaveNoSlot = 1;
constexpr int kSaveNoFolder = -1;
constexpr int kSaveCreateFailed = 100;
constexpr int kSaveWriteFailed = 14;
constexpr int kSaveGeneralFailed = 210;
constexpr int kSlotOpenError = 200;
constexpr int kSlotTooShort = 201;
constexpr int kSlotReadError = 202;
constexpr int kSlotVersionError = 299;
constexpr int kSlotFlagError = 203;
constexpr int kSlotCounterError = 204;
constexpr int kSlotOtherError = 205;
constexpr int kSlotGearError = 206;
constexpr int kSlotRingError = 207;
constexpr int kSlotHomeError = 208;
constexpr int kSlotRecipeError = 209;

constexpr uint8_t kSlotMarker = 0xC1;
constexpr uint8_t kSlotVersion = 18;
constexpr uint8_t kSlotOldVersion = 17;  // six statistics
constexpr int kPlayTimeWrap = 21599999;  // 99:59:59 and 59 frames, plus one
constexpr int kMaxSlotRings = 10;
constexpr int kMaxGeneralEntries = 100;
constexpr size_t kMaxSaveFileRead = 1 << 20;

// Writer switches for tests and the save tool only: the game always writes
// version 18 and holds NOWCHARACTER to 0 … 1.
struct SaveSlotWriteSwitches {
    uint8_t version = kSlotVersion;
    bool holdHeroine = true;
};
extern SaveSlotWriteSwitches SaveSlotTestSwitches;

// The play time of the head, (PlayTimeBase + SceneFrameCount) wrapped.
int SavedPlayTime();
// The slot file of the saved globals. HomeMoney of 999999 or more becomes
// 999999 first.
std::vector<uint8_t> BuildSaveSlotBytes();
// Decodes a slot file into the globals; 0 or a read code. A full load (peek
// false) expects the progress reset before and resets nothing itself. A
// peek sets the head, ORs the flags and raises the counters, and stops.
int DecodeSaveSlot(const uint8_t* data, size_t size, bool peek);

// The general file of TownStoreStock.
std::vector<uint8_t> BuildGeneralSaveBytes();
// Decodes a general file into TownStoreStock; a damaged file empties it
// (false).
bool DecodeGeneralSave(const uint8_t* data, size_t size);
