// Runs the kit with no display and no sound device: SDL's dummy drivers, a
// virtual clock and scripted input. Game and write folders point at a
// temporary folder unless the test sets them.
#pragma once

#include "support/temp_folder.h"

#include <gtest/gtest.h>

class HeadlessKitTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TempFolder folder_;
};
