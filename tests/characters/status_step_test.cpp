/*
 * Runs a character's status step frame by frame and checks what each ailment or boon does to
 * health, timers, effects and sounds. The tests move PlayFrame themselves, because a status timer
 * holds its start frame plus kStatusStartOffset and elapsed time is the distance from there. A
 * status that ends goes to -2 for one step, is reported with effect 30999 and the sound serend in
 * the next, and then rests at -1. Character 10 stands for an ordinary character; a second one with
 * heroineStats_ follows the heroine's rules.
 */
#include "char_fixture.h"

#include <vector>

using namespace testing_characters;

namespace {
class StatusStepTest : public CharTest {
protected:
    void SetUp() override {
        CharTest::SetUp();
        // Owner -1 marks these stats as the heroine's, so a character added with them gets her
        // exceptions.
        heroineStats_.ownerId = -1;
        c_ = Add(10, 30.5, 31.5);
    }
    // One phase-0 step in a fresh frame: effects and sound counts of this
    // frame only. Returns the elapsed frames of status n before the step.
    void Step(CharState* c, int phase = 0) {
        // Effects and sound requests would otherwise pile up over the frames; cleared here, the
        // counts after a step belong to that step alone.
        ClearMapEffects(&S(), false);
        for (StSound& s : SoundEffectPool) s.requestCount = 0;
        c->UpdateStatusEffects(&S(), phase);
    }
    int Elapsed(const CharState* c, int n) { return PlayFrame - c->statusTimers[n] + kStatusStartOffset; }

    CharStateDB heroineStats_;
    TestCharacter* c_ = nullptr;
};
}  // namespace

TEST_F(StatusStepTest, PoisonTicksEvery111FramesAndEndsReported) {
    c_->hp = c_->maxHp = 600;
    c_->StartStatus(kStatusPoison);
    std::vector<int> tickAt;
    int endReported = -1;
    for (int e = 0; e <= 2700; ++e, ++PlayFrame) {
        const int before = c_->hp;
        Step(c_);
        if (c_->hp != before) {
            EXPECT_EQ(before - c_->hp, 7);
            tickAt.push_back(e);
        }
        if (Effects(30999) > 0) {
            // Fails if the end is reported a second time.
            EXPECT_EQ(endReported, -1);
            EXPECT_EQ(Requests("serend"), 1);
            endReported = e;
        }
    }
    ASSERT_GE(tickAt.size(), 3u);
    EXPECT_EQ(tickAt[0], 20);
    EXPECT_EQ(tickAt[1], 131);
    EXPECT_EQ(tickAt[2], 242);
    // Ticks fall on 20 + 111 * k. The 24th is at 20 + 111 * 23 = 2573, and the next would be at
    // 2684, after the end. 24 ticks of 7 take 168, leaving 432 of 600.
    EXPECT_EQ(tickAt.size(), 24u);
    EXPECT_EQ(c_->hp, 432);
    EXPECT_EQ(endReported, 2681);
    EXPECT_EQ(c_->statusTimers[kStatusPoison], -1);
}

TEST_F(StatusStepTest, PoisonScalesAndSparesOnlyTheHeroine) {
    c_->hp = c_->maxHp = 3000;
    // Sets the start back so that 20 frames have already elapsed and the next step is the first
    // tick. 131 below is the second tick, 20 + 111.
    c_->statusTimers[kStatusPoison] = PlayFrame - 20 + kStatusStartOffset;
    Step(c_);
    EXPECT_EQ(c_->hp, 2966);
    c_->hp = 5;
    c_->statusTimers[kStatusPoison] = PlayFrame - 131 + kStatusStartOffset;
    Step(c_);
    // The tick of 34 is more than the 5 left, and health stops at 0 rather than going negative.
    EXPECT_EQ(c_->hp, 0);
    TestCharacter* h = Add(11, 30.5, 29.5, &heroineStats_);
    h->hp = 5;
    h->maxHp = 600;
    h->statusTimers[kStatusPoison] = PlayFrame - 20 + kStatusStartOffset;
    Step(h);
    // Her tick at 600 maximum health is 7, also more than the 5 left, but poison leaves her 1.
    EXPECT_EQ(h->hp, 1);
}

TEST_F(StatusStepTest, BurnsOnlyInPhaseElevenSteps) {
    c_->hp = c_->maxHp = 1000;
    c_->StartStatus(kStatusBurned);
    std::vector<int> burnAt;
    for (int e = 0; e < 140; ++e, ++PlayFrame) {
        Step(c_, 0);
        // Health must match 4 points for each burn noted so far, and those are noted only around
        // the phase 11 step.
        EXPECT_EQ(c_->hp, 1000 - 4 * static_cast<int>(burnAt.size()));  // phase 0 never burns
        const int before = c_->hp;
        Step(c_, 11);
        if (c_->hp != before) burnAt.push_back(e);
    }
    // Burning begins 100 frames in and repeats every 8; the next would be at 140, just past the
    // loop.
    EXPECT_EQ(burnAt, (std::vector<int>{100, 108, 116, 124, 132}));
}

TEST_F(StatusStepTest, FrozenAndBurnedFromOneHit) {
    c_->StartStatus(kStatusFrozen);
    c_->StartStatus(kStatusBurned);
    Step(c_);
    // Frozen goes straight to -1, skipping -2, which is why the next step has no end to report.
    EXPECT_EQ(c_->statusTimers[kStatusFrozen], -1);
    EXPECT_GE(c_->statusTimers[kStatusBurned], 0);
    ++PlayFrame;
    Step(c_);
    EXPECT_EQ(Effects(30999), 0);  // switched off unreported
}

TEST_F(StatusStepTest, FrozenHeroineIsReleasedOnlyWhenItRunsOut) {
    TestCharacter* h = Add(11, 30.5, 29.5, &heroineStats_);
    h->hp = h->maxHp = 100;
    h->StartStatus(kStatusFrozen);
    for (int e = 0; e <= 520; ++e, ++PlayFrame) Step(h);
    EXPECT_EQ(h->releaseGrabCalls, 1);
    // The last step of the loop is the one in which the ice runs out, so the end is still waiting
    // to be reported.
    EXPECT_EQ(h->statusTimers[kStatusFrozen], -2);
    h->StartStatus(kStatusFrozen);
    ++PlayFrame;
    Step(h);
    h->StartStatus(kStatusBurned);
    for (int e = 0; e < 600; ++e, ++PlayFrame) Step(h);
    // Here burning ended the ice early, and the count stays at the one release from the natural
    // end.
    EXPECT_EQ(h->releaseGrabCalls, 1);
}

TEST_F(StatusStepTest, SecureEndsAilmentsButNotDrain) {
    c_->StartStatus(kStatusPoison);
    c_->StartStatus(kStatusDarkness);
    c_->StartStatus(kStatusDrain);
    c_->StartStatus(kStatusSecure);
    Step(c_);
    ++PlayFrame;
    Step(c_);
    ++PlayFrame;
    Step(c_);  // elapsed 2
    EXPECT_EQ(c_->statusTimers[kStatusPoison], -2);
    EXPECT_EQ(c_->statusTimers[kStatusDarkness], -2);
    EXPECT_GE(c_->statusTimers[kStatusDrain], 0);
    EXPECT_EQ(Effects(744), 1);
    ++PlayFrame;
    Step(c_);
    // Two ailments ended together, yet there is one effect and one sound for both.
    EXPECT_EQ(Effects(30999), 1);
    EXPECT_EQ(Requests("serend"), 1);
    EXPECT_EQ(c_->statusTimers[kStatusPoison], -1);
    for (int e = 0; e < 5000; ++e, ++PlayFrame) Step(c_);
    EXPECT_GE(c_->statusTimers[kStatusDrain], 0);  // drain never ends by itself
}

TEST_F(StatusStepTest, RegenerateHealsEveryHundredFrames) {
    c_->hp = 10;
    // The large maximum keeps the cap out of the way: 22 heals of 19 only bring 10 up to 428.
    c_->maxHp = 100000;
    c_->StartStatus(kStatusRegenerate);
    std::vector<int> healAt;
    for (int e = 0; e <= 2300; ++e, ++PlayFrame) {
        const int before = c_->hp;
        Step(c_);
        if (c_->hp != before) {
            EXPECT_EQ(c_->hp - before, 19);
            healAt.push_back(e);
        }
    }
    ASSERT_GE(healAt.size(), 2u);
    EXPECT_EQ(healAt[0], 99);
    EXPECT_EQ(healAt[1], 199);
    EXPECT_EQ(healAt.back(), 2199);
    EXPECT_EQ(c_->statusTimers[kStatusRegenerate], -1);
}

TEST_F(StatusStepTest, StartEffectsOneFrameForAilmentsTwoForBoons) {
    c_->StartStatus(kStatusPoison);
    c_->StartStatus(kStatusAttackUp);
    // Nothing shows in the frame a status starts. The shared start sound comes at elapsed 1, once
    // for both statuses, and the boon's own effects and sound follow at elapsed 2.
    Step(c_);  // elapsed 0
    EXPECT_EQ(Effects(774), 0);
    EXPECT_EQ(Requests("serstart"), 0);
    ++PlayFrame;
    Step(c_);  // elapsed 1
    EXPECT_EQ(Effects(774), 1);
    EXPECT_EQ(Effects(764), 1);
    EXPECT_EQ(Requests("serstart"), 1);
    EXPECT_EQ(Requests("serpoison"), 1);
    EXPECT_EQ(Effects(30110), 0);
    ++PlayFrame;
    Step(c_);  // elapsed 2
    EXPECT_EQ(Effects(30110), 1);
    EXPECT_EQ(Effects(30111), 1);
    EXPECT_EQ(Requests("serattackup"), 1);
}

TEST_F(StatusStepTest, CharactersNotAliveKeepTheirEntries) {
    c_->StartStatus(kStatusPoison);
    c_->statusTimers[kStatusSad] = kStatusEnded;
    c_->hp = 0;
    // 3000 frames would outlast the poison on a living character. At 0 health neither the running
    // timer nor the ended entry moves on.
    for (int e = 0; e < 3000; ++e, ++PlayFrame) Step(c_);
    EXPECT_GE(c_->statusTimers[kStatusPoison], 0);
    EXPECT_EQ(c_->statusTimers[kStatusSad], kStatusEnded);
}

TEST_F(StatusStepTest, FrameCounterAndCooldowns) {
    c_->actionCode = 0x5000 + 4095;
    c_->recentHits[0].cooldown = 0;
    c_->recentHits[1].cooldown = 2;
    c_->recentHits[2].cooldown = 1;
    Step(c_);
    // The low 12 bits count frames and wrap from 4095 to 0 without carrying into the action in the
    // upper bits.
    EXPECT_EQ(c_->actionCode, 0x5000);
    // A fresh hit is marked 0 and starts its countdown at 3; the countdown then stops at 1.
    EXPECT_EQ(c_->recentHits[0].cooldown, 3);
    EXPECT_EQ(c_->recentHits[1].cooldown, 1);
    EXPECT_EQ(c_->recentHits[2].cooldown, 1);
    EXPECT_EQ(c_->acquireCalls, 1);
    c_->actionCode = 0x5000 + 7;
    c_->StartStatus(kStatusFrozen);
    for (int i = 0; i < 5; ++i, ++PlayFrame) Step(c_);
    // The frame count stands still while the character is frozen.
    EXPECT_EQ(c_->actionCode, 0x5000 + 7);
}

TEST_F(StatusStepTest, Factors) {
    EXPECT_DOUBLE_EQ(c_->GetSpeedFactor(), 1.0);
    c_->StartStatus(kStatusParalysis);
    EXPECT_DOUBLE_EQ(c_->GetSpeedFactor(), 0.2);
    c_->StartStatus(kStatusSpeedUp);
    // Speed up raises the paralysed 0.2 by a quarter, while frozen brings the factor to 0 whatever
    // else runs.
    EXPECT_DOUBLE_EQ(c_->GetSpeedFactor(), 0.25);
    c_->StartStatus(kStatusFrozen);
    EXPECT_DOUBLE_EQ(c_->GetSpeedFactor(), 0.0);
    Heroine().StartStatus(kStatusParalysis);
    EXPECT_DOUBLE_EQ(Heroine().GetSpeedFactor(), 0.5);
    c_->StartStatus(kStatusAnger);
    c_->StartStatus(kStatusSad);
    // Anger and sadness cancel out, so the 1.5 that follows comes from the attack boon alone.
    EXPECT_DOUBLE_EQ(c_->GetAttackFactor(), 1.0);
    c_->StartStatus(kStatusAttackUp);
    EXPECT_DOUBLE_EQ(c_->GetAttackFactor(), 1.5);
    EXPECT_DOUBLE_EQ(c_->GetDefenceFactor(), 1.0);
    c_->ClearStatusTimers();
    // Counts as having no status although the attack boon still runs.
    EXPECT_TRUE(c_->HasNoStatus());
    EXPECT_GE(c_->statusTimers[kStatusAttackUp], 0);  // boons stay
    c_->StartStatus(16);  // out of range: nothing
}
