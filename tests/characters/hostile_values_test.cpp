// Values outside every range the game means: nothing undefined, nothing endless.
#include "char_fixture.h"

#include <climits>

using namespace testing_characters;

namespace {
class HostileValuesTest : public CharTest {};
}  // namespace

TEST_F(HostileValuesTest, WeaponNumbersWithoutARowDealOnePlainHit) {
    // Types that have no weapon row, among them a negative one and both ends of int, where
    // careless arithmetic on the digits would overflow.
    for (int type : {2000100, 2000000, 10100, 10550, 3100, -7, INT_MIN, INT_MAX}) {
        MgRecord r;
        r.type = type;
        r.power = 1.0;
        // A negative work1 means the hit allowance is not set yet. The first call has to set it to
        // one hit and spend it, which leaves 0.
        r.work1 = -1.0;
        int damage = 50;
        ComputeWeaponDamage(&damage, nullptr, &S(), r, 0);
        EXPECT_DOUBLE_EQ(r.work1, 0.0) << type;
        int again = 50;
        // The allowance is already used up, so these calls bring the damage down from 50 to 0.
        // Counting up from INT_MIN keeps the frame argument itself from overflowing.
        for (int i = 0; i < 5; ++i) ComputeWeaponDamage(&again, nullptr, &S(), r, INT_MIN + i);
        EXPECT_EQ(again, 0) << type;  // spent
        // The calls from here to the end of the loop have no expected values; they only have to
        // return, the last one with null for each output.
        int red, green, blue, blend = 0;
        GetWeaponGlowColour(type, &red, &green, &blue, &blend, INT_MIN);
        double x, y, z, dx, dy, dz;
        GetWeaponStrokePoint(r, INT_MAX, 2.0, &x, &y, &z, &dx, &dy, &dz);
        GetWeaponParams(r, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
}

TEST_F(HostileValuesTest, NegativeFramesAndIds) {
    TestCharacter* c = Add(10, 20.5, 20.5);
    TestCharacter* t = Add(11, 22.5, 20.5);
    c->target = t;
    c->id = -77;  // the aim reads the id; it must stay defined
    // The global frame counter is the loop variable itself and passes through 0, so remainders of
    // negative frames are covered too.
    for (PlayFrame = -100; PlayFrame < 100; ++PlayFrame) {
        c->StartStatus(kStatusConfuse);
        EXPECT_TRUE(std::isfinite(c->GetAimX(0.5)));
        // Ends the confusion, so that the second aim is tested under darkness without it.
        c->statusTimers[kStatusConfuse] = -1;
        c->statusTimers[kStatusDarkness] = PlayFrame + kStatusStartOffset;
        EXPECT_TRUE(std::isfinite(c->GetAimY(3.0)));
        c->hitEffectTimer = 180;
        c->hp = 1;
        c->TriggerLowHpEffect();
        c->hp = 100;
    }
    c->id = 10;
    PlayFrame = -100;
    // Every status starts at frame -100 and is then updated for 300 frames, up to frame 199.
    for (int n = 0; n < kStatusTimerCount; ++n) c->StartStatus(n);
    for (int f = 0; f < 300; ++f, ++PlayFrame) {
        c->UpdateStatusEffects(&S(), 0);
        c->UpdateStatusEffects(&S(), 11);
        ClearMapEffects(&S(), false);
    }
    // A timer written far in the past or future.
    c->statusTimers[kStatusPoison] = INT_MAX;
    c->statusTimers[kStatusBurned] = 0;
    // Near the top of int, with 70000 frames of room. One timer now lies far ahead of the clock
    // and the other far behind it.
    PlayFrame = INT_MAX - 70000;
    c->UpdateStatusEffects(&S(), 0);
}

TEST_F(HostileValuesTest, OddOwnerCodesAndIndexes) {
    // The two ends of int, and values on both sides of the places where the meaning of an owner
    // code may change.
    for (int code : {INT_MIN, INT_MAX, -65537, -65536, -65237, -65236, -1, 0x40000, 299, 300, 0x30000 + 299}) {
        const int i = SpawnMg(&S(), 30000, code, 1.0, 5, 5, 5, 6, 6, 6);
        // Index 0 is not given to a new object.
        ASSERT_GE(i, 1);
        S().mgs[i].held = S().mgs[i].followOwner = 1;
        S().mgs[i].trail = 1;
        S().mgs[i].usePending = 1;
        QuickUseLog[0] = 7;
        UpdateMgs(&S(), i);
        // A held object that follows its owner must be gone after one update for each of these
        // codes.
        EXPECT_EQ(S().mgs[i].type, 0) << code;
        TestCharacter* v = Add(12, 20.5, 20.5);
        v->ApplyHitDamage(&S(), code, 10, true, -3, StatusInflictRecordAt(43), -100.0, 1.0);
        S().RemoveCharacter(v);
        ClearMgTable(&S());
    }
    // An index of -1 stands for the whole table; these other indexes lie outside it and must be
    // ignored, as must a missing session.
    UpdateMgs(&S(), 200);
    UpdateMgs(&S(), INT_MIN);
    RemoveMg(&S(), INT_MAX);
    UpdateMgs(nullptr, -1);
    EXPECT_EQ(SpawnMg(nullptr, 1, 1, 1, 1, 1, 1, 1, 1, 1), -1);
    EXPECT_EQ(SpawnMgAtMg(&S(), 500, 1, 1, 1, 1, 1, 1, 1), -1);
}

TEST_F(HostileValuesTest, OwnListsWithGarbage) {
    TestCharacter* c = Add(10, 20.5, 20.5);
    // Every entry points at records that are free, foreign, or index 0.
    for (int i = 0; i < kOwnMgCapacity; ++i) c->ownMgs[i] = static_cast<uint8_t>(i % 3 == 0 ? 0 : 127 - i);
    c->ownMgCount = kOwnMgCapacity;
    // Entry 1 of the list points at record 126 and entry 2 at record 125. The first belongs to
    // owner 55 and the second to this character, id 10, so only 125 may be removed.
    S().mgs[126].type = 30000;
    S().mgs[126].ownerCode = 55;
    S().mgs[125].type = 30000;
    S().mgs[125].ownerCode = 10;
    c->RemoveEndedMgs(&S());
    EXPECT_EQ(S().mgs[126].type, 30000);
    EXPECT_EQ(S().mgs[125].type, 0);
    c->ReleaseHeldMgs(&S());
    c->DetachOwnMgs(&S());
    c->CountFlyingMgs(&S());
    c->ClearOnDefeat(&S());
    EXPECT_EQ(c->ownMgCount, 0);
    // The foreign record outlives all the calls above, even the clearing on defeat.
    EXPECT_EQ(S().mgs[126].type, 30000);
}

TEST_F(HostileValuesTest, ACountBeyondTheListReadsOnlyTheList) {
    TestCharacter* c = Add(10, 20.5, 20.5);
    const int mine = c->FireMg(&S(), 15001, -1, 0, 1.0, 0, 0, 0);
    // Claims far more entries than the list can hold, though only one object was fired. A loop
    // that trusted the count would read past the array.
    c->ownMgCount = 255;
    EXPECT_EQ(c->FindFirstLiveMg(&S()), mine);
    EXPECT_EQ(c->CountFlyingMgs(&S()), 1);
    c->ReleaseHeldMgs(&S());
    EXPECT_EQ(c->ForgetMg(&S(), 77, true), 0);
    // Set again, because the calls before it may have corrected the count.
    c->ownMgCount = 255;
    c->RemoveEndedMgs(&S());
    EXPECT_EQ(S().mgs[mine].type, 0);
    EXPECT_LE(c->ownMgCount, kOwnMgCapacity);
    c->ownMgCount = 255;
    c->ClearOnDefeat(&S());
    EXPECT_EQ(c->ownMgCount, 0);
}
