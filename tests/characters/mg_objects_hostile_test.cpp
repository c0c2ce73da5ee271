// Every object type of the shots, items and floor services made as a floor
// file's "MSET" could make it: huge, tiny and NaN values, foreign owner codes.
#include "mg_objects_fixture.h"

#include <limits>

using namespace testing_characters;

namespace {
// Each object type runs as its own parameterised case, so a type that crashes is named by its case
// and does not hide the types after it.
class HostileServiceObjectTest : public MgObjectTest,
                          public ::testing::WithParamInterface<int> {};

const int kTypes[] = {15001, 15002, 15003, 15004, 15005, 15006, 15020, 15021, 15022, 15030, 15060, 15061, 15080,
                      15081, 15090, 15100, 15110, 15120, 10000, 10001, 10002, 10500, 10501, 10502, 10503, 10600,
                      17000, 17001, 17900, 17901, 19000, 19400, 19401, 19450, MakeChargeType(19400, 91),
                      MakeChargeType(2328, 3), 8000, 5004, 5016, 5017, 5070, 8002, 8004, 8006, 8008, 8010,
                      8012, 8014, 8016, 8018, 8070, 9000, 9002, 9004, 20070, 20071, 20100, 20101, 6020, 6300,
                      22000, 22001, 22020, 23999, 24900, 24902, 24903, 24910, 24911, 24920, 24925};

TEST_P(HostileServiceObjectTest, ThreeHundredFramesOfExtremeValuesRunClean) {
    const int type = GetParam();
    ASSERT_TRUE(Foe(12.5, 10.5));
    // The second enemy has id 600, the record written by the fixture's SetUp, so objects that look
    // for that kind find one standing here.
    ASSERT_TRUE(Foe(14.5, 12.5, 600));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double values[] = {1e30, -1e30, nan};
    const int owners[] = {0, 15, 299, -5, kOwnerClassFree + 5, 10};
    for (double v : values) {
        for (int owner : owners) {
            ClearMgTable(&S());
            const int i = Make(type, owner, v, v, v, v, v, v, v);
            // A refused spawn counts as a valid answer to such values, so the combination is
            // skipped, not failed.
            if (i < 0) continue;
            for (int n = 0; n < 300; ++n) {
                // No single record is named here, unlike in Run, so that whatever the object
                // spawns is updated as well.
                UpdateMgs(&S(), -1);
                ++PlayFrame;
            }
            // Floor number and focus are globals or session state that outlive the table clear;
            // resetting them gives the next combination the same start.
            GameFloor = 0;
            S().focusedMg = -1;
        }
    }
    ClearMgTable(&S());
    // No value is checked: the case passes by getting through the loops.
    SUCCEED();
}

INSTANTIATE_TEST_SUITE_P(ServiceTypes, HostileServiceObjectTest, ::testing::ValuesIn(kTypes));
}  // namespace
