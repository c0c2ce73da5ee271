/*
 * Checks how a character creates its mgs, keeps their indices in a short list and gives them up
 * again. FireMg returns an index into S().mgs, or -1 when a status forbids the type, and a listed
 * index goes into ownMgs with ownMgCount as the length. ForgetMg, RemoveEndedMgs and ClearOnDefeat
 * then work from that list, so the tests compare list and records after each step. Most tests use
 * the plain character c_, and those on the use log and on hits use the heroine.
 */
#include "char_fixture.h"

using namespace testing_characters;

namespace {
class OwnMgsTest : public CharTest {
protected:
    void SetUp() override {
        CharTest::SetUp();
        // The base SetUp has to run first, because Add puts the character into the session it
        // prepares. The id 10 comes back below as the ownerCode of what c_ fires.
        c_ = Add(10, 20.5, 20.5);
    }
    TestCharacter* c_ = nullptr;
};
}  // namespace

TEST_F(OwnMgsTest, FiringUnderCurseAndAttackStatuses) {
    c_->StartStatus(kStatusCurse);
    c_->StartStatus(kStatusAnger);
    // With both statuses running these three types are refused with -1 and leave no live record,
    // while 4100 and 8002 further down still fire.
    EXPECT_EQ(c_->FireMg(&S(), 2100, 0, 0, 1.0, 0, 0, 0), -1);
    EXPECT_EQ(c_->FireMg(&S(), 15001, 0, 0, 1.0, 0, 0, 0), -1);
    EXPECT_EQ(c_->FireMg(&S(), 0x5000010, 0, 0, 1.0, 0, 0, 0), -1);
    EXPECT_EQ(LiveMgs(), 0);
    const int item = c_->FireMg(&S(), 4100, -1, 0, 1.5, 25.0, 20.5, 0.0);
    ASSERT_GE(item, 1);
    EXPECT_DOUBLE_EQ(S().mgs[item].power, 1.5);
    EXPECT_DOUBLE_EQ(S().mgs[item].targetX, 25.0);
    EXPECT_DOUBLE_EQ(S().mgs[item].z, 0.1);  // raised by the stats' radius
    const int use = c_->FireMg(&S(), 8002, -1, 0, 1.5, 25.0, 20.5, 0.0);
    // The running anger doubles 8002, 1.5 to 3.0, but left the 4100 above at 1.5.
    EXPECT_DOUBLE_EQ(S().mgs[use].power, 3.0);
    c_->StartStatus(kStatusSad);
    const int both = c_->FireMg(&S(), 8002, -1, 0, 1.0, 25.0, 20.5, 0.0);
    // The second status halves what anger doubles: 1.0 * 2 * 0.5 = 1.0. The attack status then
    // multiplies by 1.5, which gives the 1.5 expected next.
    EXPECT_DOUBLE_EQ(S().mgs[both].power, 1.0);
    c_->StartStatus(kStatusAttackUp);
    const int three = c_->FireMg(&S(), 8002, -1, 0, 1.0, 25.0, 20.5, 0.0);
    EXPECT_DOUBLE_EQ(S().mgs[three].power, 1.5);
    // One 4100 and three 8002 are listed; the three refused calls took no place.
    EXPECT_EQ(c_->ownMgCount, 4);
    EXPECT_EQ(S().mgs[item].ownerCode, 10);
}

TEST_F(OwnMgsTest, ConfusionTurnsPlainObjectsAgainstBothSides) {
    c_->StartStatus(kStatusConfuse);
    const int plain = c_->FireMg(&S(), 15001, 0, 0, 1.0, 0, 0, 0);
    // Confusion replaces owner class 0 by the class for both sides and keeps the id in the low
    // part. An owner class given by the caller, as in the next call, stays as it is.
    EXPECT_EQ(S().mgs[plain].ownerCode, 10 + kOwnerClassBoth);
    const int kept = c_->FireMg(&S(), 15001, 0, kOwnerClassKeep, 1.0, 0, 0, 0);
    EXPECT_EQ(S().mgs[kept].ownerCode, 10 + kOwnerClassKeep);
    const int free = c_->SpawnOwnedMg(&S(), 15001, 10 + kOwnerClassFree, true, 1.0, 0, 0, 0, 1, 1, 1);
    EXPECT_GE(free, 1);
    EXPECT_EQ(c_->ownMgCount, 2);  // class 0x20000 is never listed
}

TEST_F(OwnMgsTest, TheSeventeenthObjectIsNotListed) {
    int last = -1;
    // The list has room for 16, yet the last call still returns a valid index: the object exists
    // but is not listed. ForgetMg therefore finds nothing to drop and answers 0.
    for (int i = 0; i < 17; ++i) last = c_->FireMg(&S(), 15001, -1, 0, 1.0, 0, 0, 0);
    ASSERT_GE(last, 1);
    EXPECT_EQ(c_->ownMgCount, 16);
    EXPECT_EQ(c_->ForgetMg(&S(), last, false), 0);
    // Dropping an entry from the middle closes the gap, so the freed place is the last one, and it
    // is set to 0.
    EXPECT_EQ(c_->ForgetMg(&S(), c_->ownMgs[3], false), 1);
    EXPECT_EQ(c_->ownMgCount, 15);
    EXPECT_EQ(c_->ownMgs[15], 0);
}

TEST_F(OwnMgsTest, TheHeroinesQuickUseLogMovesWithHerList) {
    Player& h = Heroine();
    const int a = h.FireMg(&S(), 8002, -1, 0, 1.0, 0, 0, 0);
    const int b = h.FireMg(&S(), 8002, -1, 0, 1.0, 0, 0, 0);
    const int c = h.FireMg(&S(), 8002, -1, 0, 1.0, 0, 0, 0);
    // The log runs parallel to the list: place i belongs to ownMgs[i]. Forgetting b in place 1
    // moves 10 down from place 2, and the place left over at the end becomes -1.
    QuickUseLog[0] = 8;
    QuickUseLog[1] = 9;
    QuickUseLog[2] = 10;
    EXPECT_EQ(h.ForgetMg(&S(), b, true), 1);
    EXPECT_EQ(h.ownMgCount, 2);
    EXPECT_EQ(h.ownMgs[0], a);
    EXPECT_EQ(h.ownMgs[1], c);
    EXPECT_EQ(QuickUseLog[0], 8);
    EXPECT_EQ(QuickUseLog[1], 10);
    EXPECT_EQ(QuickUseLog[2], -1);
    // Her last object gone in state 1: the cast pose ends.
    h.AnimCounter = 0x1005;
    // c is still listed after this call, so the counter must keep 0x1005; only the next call
    // empties the list.
    h.ForgetMg(&S(), a, false);
    EXPECT_EQ(h.AnimCounter, 0x1005);
    h.ForgetMg(&S(), c, false);
    EXPECT_EQ(h.AnimCounter, 0);
}

TEST_F(OwnMgsTest, AHitInterruptsPlainObjectsOnly) {
    Player& h = Heroine();
    const int scroll = h.FireMg(&S(), 2100, -1, 0, 1.0, 0, 0, 0);
    const int crystal = h.FireMg(&S(), 6010, -1, kOwnerClassKeep, 1.0, 0, 0, 0);
    const int other = h.FireMg(&S(), 7010, -1, kOwnerClassKeep, 1.0, 0, 0, 0);
    h.RemoveEndedMgs(&S());
    EXPECT_EQ(S().mgs[scroll].type, 0);
    EXPECT_EQ(S().mgs[crystal].type, 6010);
    EXPECT_EQ(h.ownMgCount, 2);
    // Both remaining objects have the keep class, but with this flag set only 6010 goes. The type
    // decides here, not the owner class alone.
    PlayerStatBlock.hitCancelsMagic = 1;
    h.RemoveEndedMgs(&S());
    EXPECT_EQ(S().mgs[crystal].type, 0);
    EXPECT_EQ(S().mgs[other].type, 7010);
    EXPECT_EQ(h.ownMgCount, 1);
    h.hp = 0;  // without hit points everything goes
    h.RemoveEndedMgs(&S());
    EXPECT_EQ(S().mgs[other].type, 0);
    EXPECT_EQ(h.ownMgCount, 0);
}

TEST_F(OwnMgsTest, StaleAndForeignEntriesEndAtOnce) {
    TestCharacter* other = Add(11, 21.5, 20.5);
    const int mine = c_->FireMg(&S(), 15001, -1, 0, 1.0, 0, 0, 0);
    const int stale = c_->FireMg(&S(), 15001, -1, 0, 1.0, 0, 0, 0);
    const int foreign = c_->FireMg(&S(), 15001, -1, 0, 1.0, 0, 0, 0);
    // The record is freed behind the list's back, and another index is
    // reused by the other character.
    S().mgs[stale].type = 0;
    // The record stays live but names id 11 as its owner, so the entry in c_'s list no longer
    // belongs to c_.
    S().mgs[foreign].ownerCode = other->id;
    // Three entries meet three fates: the live own record is removed with its entry, the free
    // record keeps its entry, and the foreign one loses its entry but not its record. The count
    // goes from 3 to 1.
    c_->RemoveEndedMgs(&S());
    EXPECT_EQ(S().mgs[foreign].type, 15001);  // not removed
    EXPECT_EQ(S().mgs[mine].type, 0);
    EXPECT_EQ(c_->ownMgCount, 1);  // the free entry stays, the foreign one is dropped
    EXPECT_EQ(c_->ownMgs[0], stale);
    // Defeat with a free and a foreign entry listed.
    const int mine2 = c_->FireMg(&S(), 15001, -1, 0, 1.0, 0, 0, 0);
    // The foreign index is written in by hand, since firing would list a record that c_ owns.
    // Defeat must empty the list without ending the other character's object.
    c_->ownMgs[c_->ownMgCount++] = static_cast<uint8_t>(foreign);
    c_->ClearOnDefeat(&S());
    EXPECT_EQ(c_->ownMgCount, 0);
    EXPECT_EQ(S().mgs[mine2].type, 0);
    EXPECT_EQ(S().mgs[foreign].type, 15001);
    EXPECT_EQ(c_->hp, kDefeatedHp);
}

TEST_F(OwnMgsTest, ReleaseDetachAndQueries) {
    const int plain = c_->FireMg(&S(), 2100, -1, 0, 1.0, 0, 0, 0);
    const int kept = c_->FireMg(&S(), 2110, -1, kOwnerClassKeep, 1.0, 0, 0, 0);
    // Both objects are listed, but the one with the keep class does not count as flying. Releasing
    // and detaching below skip it in the same way.
    EXPECT_EQ(c_->CountFlyingMgs(&S()), 1);
    EXPECT_EQ(c_->FindFirstLiveMg(&S()), plain);
    EXPECT_EQ(c_->FindFirstFlaggedMg(&S()), plain);
    c_->ReleaseHeldMgs(&S());
    c_->DetachOwnMgs(&S());
    EXPECT_EQ(S().mgs[plain].held, 0);
    EXPECT_EQ(S().mgs[plain].followOwner, 0);
    EXPECT_EQ(S().mgs[kept].held, 1);
    EXPECT_EQ(S().mgs[kept].followOwner, 1);
    // The search for a flagged object goes by usePending, so clearing it on the first object moves
    // the result on to the second.
    S().mgs[plain].usePending = 0;
    EXPECT_EQ(c_->FindFirstFlaggedMg(&S()), kept);
    // RemoveMg also takes the index out of the owner's list, which is why the count ends at 0
    // without a call to ForgetMg.
    RemoveMg(&S(), plain);
    RemoveMg(&S(), kept);
    EXPECT_EQ(c_->FindFirstLiveMg(&S()), -1);
    EXPECT_EQ(c_->FindFirstFlaggedMg(&S()), -1);
    EXPECT_EQ(c_->ownMgCount, 0);
}
