/*
 * Checks that four words given to FeedRandom come back from NextRandom in order.
 */
#include "random_feed.h"

#include <gtest/gtest.h>

TEST(RandomFeed, NextValuesAreTheFedOnes) {
    testing_items::FeedRandom({7u, 0xFFFFFFFFu, 123456u, 42u});
    EXPECT_EQ(NextRandom(), 7u);
    EXPECT_EQ(NextRandom(), 0xFFFFFFFFu);
    EXPECT_EQ(NextRandom(), 123456u);
    EXPECT_EQ(NextRandom(), 42u);
}
