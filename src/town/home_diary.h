// The diary in the heroine's home (GAMEFLOOR 26000): the play statistics
// and the offer to save the game.
#pragma once

#include "town/facility_menu.h"

#include <cstddef>
#include <cstdint>

// Frames before Z may choose (the opening completes at once on an earlier Z).
constexpr int kDiaryChoiceFrame = 40;
constexpr int kDiaryLineCount = 7;
constexpr int kDiaryLineSize = 120;

class HomeDiary final : public WmapSpecialMenu {
public:
    void Reset() override;
    void Update() override;
    void Draw() override;

    int cursor = 0;  // 0 "セーブする", 1 "キャンセル"
};

// The diary's line of statistic `index` (0 … 6) into `out`; false when the
// line is left out (a best time of 3600 seconds or more).
bool FormatDiaryLine(int index, uint32_t value, char* out, size_t size);
