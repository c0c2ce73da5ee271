/*
 * Checks that drawing the saved notice advances its timer by one and leaves blending off, and that
 * its strength and edge colour follow from the timer alone.
 */
#include "core/game_state.h"
#include "core/graphic_tables.h"
#include "kit/draw_state.h"
#include "kit/draw_target.h"
#include "kit/frame.h"
#include "support/headless.h"
#include "town/saved_notice.h"

#include <gtest/gtest.h>

using SavedNoticeTest = HeadlessKitTest;

TEST_F(SavedNoticeTest, DrawsUnderBlendingAndSwitchesItOff) {
    // Starts from a mode and strength unlike the 0 and 255 expected afterwards, so the draw must
    // have reset them.
    SetBlendMode(1, 10);
    int timer = 100;
    DrawSavedNotice(timer);
    EXPECT_EQ(timer, 101);
    EXPECT_EQ(kit::CurrentDrawState().mode, 0);
    EXPECT_EQ(kit::CurrentDrawState().strength, 255);
}

TEST(SavedNoticeLookTest, OpaqueThenFadingWithABlinkingEdge) {
    for (int timer = 0; timer <= 76; ++timer) EXPECT_EQ(SavedNoticeStrength(timer), 255) << timer;
    EXPECT_LT(SavedNoticeStrength(77), 255);
    EXPECT_EQ(SavedNoticeStrength(119), 5);
    const uint32_t light = PackColor(120, 135, 240), dark = PackColor(30, 45, 110);
    // The edge changes every four ticks: 0 to 3 dark, 4 to 7 light, 8 to 11 dark, 12 to 15 light.
    for (int timer : {0, 3, 8, 11}) EXPECT_EQ(SavedNoticeEdge(timer), dark) << timer;
    for (int timer : {4, 7, 12, 15}) EXPECT_EQ(SavedNoticeEdge(timer), light) << timer;
}
