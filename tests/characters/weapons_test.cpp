/*
 * Checks the weapon tables and formulas by handing over an MgRecord whose type picks the weapon,
 * then comparing what comes back through pointers with numbers worked out by hand. GetWeaponParams
 * gives the figures for a type, and ComputeWeaponDamage also changes the record, so repeated hits
 * are tested by passing the same record again in order. Combo damage, glow colours and stroke
 * points have tests of their own. The glow test also sets the global PlayFrame, because the
 * blinking depends on it.
 */
#include "char_fixture.h"

using namespace testing_characters;

namespace {
class WeaponsTest : public CharTest {
protected:
    // targetY is 0.5 so that a variant derived from it comes out whole: 4 × 0.5 = 2.
    MgRecord Record(int type, double power = 1.0) {
        MgRecord r;
        r.type = type;
        r.power = power;
        r.x = 10.0;
        r.y = 10.0;
        r.z = 0.5;
        r.targetX = 1.0;
        r.targetY = 0.5;
        return r;
    }
    // Copies all eleven bytes of a record, zeros included, so one comparison covers the whole row.
    // The pointer is read without a null check, so the number must be one that
    // StatusInflictRecordAt accepts.
    std::vector<int> NonZero(int record) {
        std::vector<int> out;
        const uint8_t* s = StatusInflictRecordAt(record);
        for (int i = 0; i < 11; ++i) out.push_back(s[i]);
        return out;
    }
};
}  // namespace

TEST_F(WeaponsTest, StatusInflictTable) {
    EXPECT_EQ(NonZero(40), std::vector<int>(11, 0));
    EXPECT_EQ(NonZero(41), (std::vector<int>{0, 0, 0, 255, 255, 255, 0, 0, 0, 0, 0}));
    EXPECT_EQ(NonZero(37), (std::vector<int>{140, 0, 0, 0, 160, 80, 190, 0, 0, 60, 0}));
    EXPECT_EQ(NonZero(0), (std::vector<int>{0, 60, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(NonZero(42), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 255, 120, 0}));
    EXPECT_EQ(StatusInflictRecordAt(-1), nullptr);
    EXPECT_EQ(StatusInflictRecordAt(44), nullptr);
}

TEST_F(WeaponsTest, ParamsByWeaponNumber) {
    // No expected result equals -7, so a -7 that survives a call shows that the output was not
    // written. count starts at 300 because it is scaled rather than replaced.
    int special = -7, allowance = -7, variant = -7, count = 300;
    double value = 2.0, load = -7.0, factor = -7.0;
    const uint8_t* status = nullptr;
    StSound* swing = nullptr;
    StSound* hit = nullptr;
    GetWeaponParams(Record(2000100), &special, &allowance, &variant, &count, &value, &status, &swing, &hit, &load,
                    &factor);
    EXPECT_EQ(special, -7);
    EXPECT_EQ(allowance, -7);
    EXPECT_EQ(variant, -7);
    EXPECT_EQ(count, 300);
    EXPECT_DOUBLE_EQ(load, -7.0);
    EXPECT_EQ(swing, nullptr);
    GetWeaponParams(Record(2000101), &special, &allowance, &variant, &count, &value, &status, &swing, &hit, &load,
                    &factor);
    EXPECT_EQ(allowance, 2);
    EXPECT_EQ(variant, 2);  // 4 × targetY
    EXPECT_DOUBLE_EQ(factor, 0.65);
    EXPECT_EQ(swing, SoundEffectNamed("swing_dagger00"));
    // Types 1105 and 1125 must give the same figures. variant was 2 after the call before, so
    // reading -1 here proves that it is written.
    for (int w : {105, 125}) {
        GetWeaponParams(Record(1000 + w), &special, &allowance, &variant, &count, &value, &status, &swing, &hit,
                        &load, &factor);
        EXPECT_EQ(allowance, 5);
        EXPECT_EQ(variant, -1);
        EXPECT_DOUBLE_EQ(load, 0.5);
        EXPECT_DOUBLE_EQ(factor, 0.4);  // not the heroine's attack
        EXPECT_EQ(hit, SoundEffectNamed("hit_dagger00"));
    }
    EXPECT_EQ(special, 2);
    // Null may be passed for each output that is not wanted. The product is 199.98 and is cut, not
    // rounded, to 199; this also needs count to have stayed 300 through the earlier calls.
    GetWeaponParams(Record(2000305), nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr);
    EXPECT_EQ(count, 199);  // 300 × 0.6666
    GetWeaponParams(Record(2000405), nullptr, nullptr, nullptr, nullptr, &value, nullptr, nullptr, nullptr, nullptr,
                    nullptr);
    EXPECT_DOUBLE_EQ(value, 200.0);
    GetWeaponParams(Record(2000225), nullptr, nullptr, nullptr, nullptr, nullptr, &status, nullptr, nullptr, nullptr,
                    nullptr);
    // Compares addresses, not bytes: the caller gets a pointer into the shared table.
    EXPECT_EQ(status, StatusInflictRecordAt(39));
}

TEST_F(WeaponsTest, TheHeroinesDaggerDealsTwoHits) {
    // The three calls share r and must stay in this order, since each multiplies the power left by
    // the one before: 1, then 0.65, then 0.4225. The damages are 17.45 cut to 17 and 18.8375 cut
    // to 18. The third hit exceeds the allowance of 2, so it returns false and clears both damage
    // and power.
    MgRecord r = Record(2000101, 1.0);
    int damage = 0;
    EXPECT_TRUE(ComputeWeaponDamage(&damage, nullptr, &S(), r, 0));
    EXPECT_DOUBLE_EQ(r.work1, 0.0);
    EXPECT_DOUBLE_EQ(r.power, 0.65);
    EXPECT_EQ(damage, static_cast<int>(13 * 0.65 + 9));
    EXPECT_TRUE(ComputeWeaponDamage(&damage, nullptr, &S(), r, 1));
    EXPECT_DOUBLE_EQ(r.power, 0.65 * 0.65);
    EXPECT_EQ(damage, static_cast<int>(15 * 0.65 * 0.65 + 12.5));
    EXPECT_FALSE(ComputeWeaponDamage(&damage, nullptr, &S(), r, 2));
    EXPECT_EQ(damage, 0);
    EXPECT_DOUBLE_EQ(r.power, 0.0);
    EXPECT_DOUBLE_EQ(r.work1, 2.0);
}

TEST_F(WeaponsTest, OtherRecordsUseTheDecayFormula) {
    MgRecord r = Record(10301, 1.0);  // an enemy's sword: allowance 20
    // Starts one below zero because the formula is expected to work with 0 on this first hit. The
    // result is 36.4, cut to 36.
    r.work1 = -1.0;
    int damage = 0;
    EXPECT_TRUE(ComputeWeaponDamage(&damage, nullptr, &S(), r, 0));
    // work1 0, power 0.75: A 38, B 38 + 24 × 0.75 = 56, c = 0.35.
    EXPECT_EQ(damage, static_cast<int>(56.0 * 0.65));
    // Unlisted weapon numbers: allowance 1, load 1, factor 1; spent once
    // ceil(1.6) = 2 <= work1.
    MgRecord plain = Record(10300, 1.0);
    plain.work1 = 0.0;
    // Both calls get the same record and the same arguments, so only what the first one changes in
    // plain can make the second one fail.
    EXPECT_TRUE(ComputeWeaponDamage(&damage, nullptr, &S(), plain, 0));
    EXPECT_FALSE(ComputeWeaponDamage(&damage, nullptr, &S(), plain, 0));
    // The life-drain sword heals its owner and marks it.
    TestCharacter* owner = Add(10, 30.5, 30.5);
    owner->hp = 50;
    MgRecord drain = Record(10325, 1.0);
    // Unlike the calls above, this one passes an owner, who goes from 50 to 80 hit points. The
    // effect count of 1 is the mark.
    damage = 100;
    ComputeWeaponDamage(&damage, owner, &S(), drain, 0);
    EXPECT_EQ(owner->hp, 80);
    EXPECT_EQ(Effects(64920), 1);
}

TEST_F(WeaponsTest, ComboSteps) {
    const MgRecord r = Record(2000001, 1.0);
    int damage = -5;
    // Steps repeat in threes: step 3 gives the damage of step 0, and step 4 that of step 1.
    const int expected[] = {22, 27, 36, 22, 27};
    for (int step = 0; step < 5; ++step) {
        GetComboStepDamage(r, step, &damage);
        EXPECT_EQ(damage, expected[step]);
    }
    // Set again because the loop left 27 here. A negative step must not write at all.
    damage = -5;
    GetComboStepDamage(r, -1, &damage);
    EXPECT_EQ(damage, -5);
}

TEST_F(WeaponsTest, GlowColours) {
    // blend starts at 9, which no weapon here sets, so a 9 afterwards means it was left alone. The
    // first call returns false and yet fills in a colour.
    int r = 0, g = 0, b = 0, blend = 9;
    EXPECT_FALSE(GetWeaponGlowColour(2000000, &r, &g, &b, &blend, 0));
    EXPECT_EQ(r, 120);
    EXPECT_EQ(blend, 9);
    EXPECT_TRUE(GetWeaponGlowColour(2000999, &r, &g, &b, &blend, 0));
    EXPECT_EQ(r, 230);
    EXPECT_EQ(g, 244);
    EXPECT_EQ(b, 255);
    EXPECT_EQ(blend, 9);
    GetWeaponGlowColour(2000021, &r, &g, &b, &blend, 0);
    EXPECT_EQ(blend, 3);
    GetWeaponGlowColour(2000123, &r, &g, &b, &blend, 1);
    EXPECT_EQ(r, 53);
    EXPECT_EQ(blend, 2);
    GetWeaponGlowColour(2000207, &r, &g, &b, &blend, 135);
    EXPECT_EQ(r, 250);
    EXPECT_EQ(g, 250);
    PlayFrame = 0;  // (PlayFrame / 3) even, (PlayFrame / 2) even
    GetWeaponGlowColour(2000151, &r, &g, &b, &blend, 0);
    EXPECT_EQ(r, 30);
    EXPECT_EQ(blend, 1);
    // At 2, PlayFrame / 3 is still 0, so only the blink differs from the call before. It takes red
    // two thirds of the way to white: 255 - 225 / 3 = 180.
    PlayFrame = 2;  // (PlayFrame / 2) odd: the blink
    GetWeaponGlowColour(2000151, &r, &g, &b, &blend, 0);
    EXPECT_EQ(r, 255 - (255 - 30) / 3);
    EXPECT_EQ(blend, 2);
    GetWeaponGlowColour(2000225, &r, &g, &b, &blend, -7);  // a negative counter stays defined
}

TEST_F(WeaponsTest, StrokeShape) {
    MgRecord rec = Record(2000301);
    // With direction and work3 at zero, the expected angles come from h and v alone. Those are in
    // turns, hence the factor 2π.
    rec.direction = 0.0;
    rec.work3 = 0.0;
    double x, y, z, dx, dy, dz;
    GetWeaponStrokePoint(rec, 0, 0.0, &x, &y, &z, &dx, &dy, &dz);
    const double h = -0.09, v = -0.0458706, len = 0.26;
    const double bigH = 2 * M_PI * h, bigV = 2 * M_PI * v;
    EXPECT_NEAR(x, 10.0 + 0.27 * std::cos(bigV) * std::cos(bigH), 1e-6);
    EXPECT_NEAR(z, 0.5 + 0.27 * std::sin(bigV), 1e-6);
    // The stroke vector is 0.26 × 0.71 = 0.1846 long, whereas its start lies 0.27 from the
    // record's position.
    const double scale = len * (0.55 * 1.0 + 0.16);
    EXPECT_NEAR(dx, std::cos(bigV) * std::cos(bigH) * scale, 1e-6);
    EXPECT_NEAR(dy, std::cos(bigV) * std::sin(bigH) * scale, 1e-6);
    EXPECT_NEAR(dz, std::sin(bigV) * scale, 1e-6);
}

TEST_F(WeaponsTest, TheBoomerangsLoopCloses) {
    MgRecord rec = Record(2000401);
    rec.direction = 0.3;
    rec.lifetime = 90;
    rec.work2 = 1.5;
    for (int stroke = 0; stroke < 7; ++stroke) {
        for (double t : {0.0, 1.0}) {
            double x, y, z, dx, dy, dz;
            GetWeaponStrokePoint(rec, stroke, t, &x, &y, &z, &dx, &dy, &dz);
            // Starting half a vector before the record's position puts the middle of the stroke
            // exactly on it, at both ends of the flight.
            EXPECT_NEAR(x, rec.x - dx / 2, 1e-9) << stroke << " " << t;
            EXPECT_NEAR(y, rec.y - dy / 2, 1e-9);
            EXPECT_NEAR(z, rec.z - dz / 2, 1e-9);
        }
        double x, y, z;
        GetWeaponStrokePoint(rec, stroke, 0.5, &x, &y, &z, nullptr, nullptr, nullptr);
        EXPECT_GT(std::hypot(x - rec.x, y - rec.y), 0.5);  // out on its flight
    }
}
