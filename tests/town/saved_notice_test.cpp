#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "kit/draw_state.h"
#include "kit/draw_target.h"
#include "support/headless.h"
#include "town/saved_notice.h"

#include <gtest/gtest.h>

using SavedNoticeTest = HeadlessKitTest;

TEST_F(SavedNoticeTest, DrawsUnderBlendingAndSwitchesItOff) {
    SetBlendMode(1, 10);
    int timer = 100;
    DrawSavedNotice(timer);
    EXPECT_EQ(timer, 101);
    EXPECT_EQ(kit::CurrentDrawState().mode, 0);
    EXPECT_EQ(kit::CurrentDrawState().strength, 255);
}
