#include "town/options.h"

#include <algorithm>

uint8_t EffectsReduced = 0;
uint8_t AutoItemDescription = 0;
int GameRank = 0;
uint8_t AutoSaveOff = 0;

int InitOptionsMenu(OptionsMenu& options, bool) {
    options.gameRank = GameRank;
    return 0;
}

void SetGameRankOption(OptionsMenu& options, int rank) {
    options.gameRank = std::clamp(rank, 0, 5);
    GameRank = options.gameRank;
}

void WriteConfigFile(OptionsMenu&) {}
