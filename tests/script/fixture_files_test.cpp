// The parser fixtures (also the seed corpus of the reader fuzzer): line
// ends, an empty file, a long line, a lone lead byte and Japanese words
// whose second bytes are "\" and "|".
#include "script_fixture.h"

#include <fstream>
#include <sstream>

namespace {
class FixtureFileTest : public ScriptTest {
protected:
    std::vector<std::string> RunFixture(const std::string& name) {
        std::ifstream in(std::string(FIXTURE_DIR) + "/script/" + name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return Run(bytes.str());
    }
};
using V = std::vector<std::string>;

TEST_F(FixtureFileTest, EveryFixtureReadsAsExpected) {
    struct Case {
        const char* file;
        V lines;
    } cases[] = {
        {"cr.txt", {"A|1", "B|2", "C|3"}},
        {"crlf.txt", {"A|1", "B|2"}},
        {"lf_no_last_end.txt", {"A|1", "B|2"}},
        {"empty.txt", {}},
        {"long_line.txt", {"LONG|" + std::string(94, 'x'), "NEXT|1"}},
        {"lone_lead_byte.txt", {"NAME|ab\x82", "NEXT|1"}},
        {"japanese.txt", {"NAME|ソ表ポ|能力|表 ソ"}},
        {"control.txt", {"VALUE|04"}},
    };
    for (const auto& c : cases) EXPECT_EQ(RunFixture(c.file), c.lines) << c.file;
    EXPECT_EQ(GFC[21], 2);
    EXPECT_EQ(GFB[5], 1);
}
}  // namespace
