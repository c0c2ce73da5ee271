// The option page's texts: row labels, the value texts of each option and
// the help shown for each row.
#pragma once

#include "town/options.h"

constexpr int kOptionLabelSize = 32;
constexpr int kOptionMaxChoices = 6;

extern const char kOptionRowLabels[kOptionRowCount][kOptionLabelSize];
// The texts of an option's values; null past its last value and for the
// volume rows (drawn as a percentage with a bar).
extern const char* const kOptionValueTexts[kOptionCount][kOptionMaxChoices];

// Puts the help of a row into the message window at once, held until
// replaced: the difficulty's description on row 7, the text of the current
// choice on rows 8 and 10, the fixed two lines elsewhere.
void ShowOptionHelp(int row);
