// Game-wide settings that the options screen applies.
#pragma once

#include <cstdint>

// Set while the effect amount option is at its reduced setting: transitions
// fall back to plain fades and skippable map effects are refused.
extern uint8_t EffectsReduced;
// Set while the option to show item descriptions automatically is on: item
// banners on the field then show the two description lines and stay twice
// as long.
extern uint8_t AutoItemDescription;

// The difficulty 0 … 5 (very easy … one-hit death).
extern int GameRank;
// 1: AUTOSAVE does not save (the auto-save option is off).
extern uint8_t AutoSaveOff;

// The options screen's record of the settings it edits; the system menu
// makes one while it shows the options (the event system owns and deletes
// it), and CHANGE_GAMERANK fills one of its own. For now it holds the
// difficulty; the options screen adds the rest of its settings.
struct OptionsMenu {
    int gameRank = 0;
};

// Fills the record from the current settings. The options screen's version
// also reads the configuration file unless noRead, keeps a copy of the
// message window and resets it, and lets the music master fade rise.
int InitOptionsMenu(OptionsMenu& options, bool noRead);
// The difficulty held to 0 … 5, then every setting of the record applied.
void SetGameRankOption(OptionsMenu& options, int rank);
// Writes the configuration file. Nothing for now (there is no file yet).
void WriteConfigFile(OptionsMenu& options);
