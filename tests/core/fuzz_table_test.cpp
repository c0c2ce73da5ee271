// The README's table of readers of outside data against the harnesses in
// fuzz/: every row names harnesses that exist, every harness has a row.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// README.md and the fuzz folder are looked up beside the folder GAMEDATA_DIR names. That path must
// not end in a slash, or parent_path would strip the slash alone.
const fs::path kRoot = fs::path(GAMEDATA_DIR).parent_path();

// Problems stand in the order they were found: those of the rows from top to bottom, then the
// harnesses without a row in the sorted order of the set. The expected lists below rely on it.
struct TableCheck {
    int rows = 0;
    std::vector<std::string> problems;
};

// The line must not be empty, since substr(1) skips its opening bar. Cells keep their spaces, so
// "| a | x |" gives " a " and " x ", and the closing bar adds no empty cell.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line.substr(1));
    std::string cell;
    while (std::getline(in, cell, '|')) cells.push_back(cell);
    return cells;
}

// Reads the table whose header is "| reader | what it reads | harness |" and
// checks it against `harnesses` (names without ".cpp").
TableCheck CheckFuzzTable(const std::string& readme, const std::set<std::string>& harnesses) {
    TableCheck check;
    std::istringstream in(readme);
    std::string line;
    while (std::getline(in, line) && line.rfind("| reader | what it reads | harness |", 0) != 0) {
    }
    // The loop also ends when the text runs out, and only a failed read leaves the stream false
    // here.
    if (!in) {
        check.problems.push_back("no table of readers");
        return check;
    }
    std::getline(in, line);  // the separator row
    const std::regex name("`([A-Za-z0-9_]+)`");
    std::set<std::string> named;
    // The first line without a leading bar ends the table, so a blank line closes it and later
    // tables are not read.
    while (std::getline(in, line) && line.rfind('|', 0) == 0) {
        const std::vector<std::string> cells = Cells(line);
        ++check.rows;
        // The reader keeps the spaces around it, which is why the messages have none of their own:
        // " b " gives "row b has no harness".
        const std::string reader = cells.empty() ? line : cells.front();
        const std::string last = cells.size() >= 3 ? cells[2] : "";
        int found = 0;
        // Unknown names are counted in found as well, so a row that names only c_fuzz is reported
        // once and not also as having no harness.
        for (std::sregex_iterator m(last.begin(), last.end(), name), end; m != end; ++m, ++found) {
            const std::string harness = (*m)[1];
            named.insert(harness);
            if (!harnesses.count(harness)) check.problems.push_back("row" + reader + "names no harness: " + harness);
        }
        if (found == 0) check.problems.push_back("row" + reader + "has no harness");
    }
    for (const std::string& harness : harnesses) {
        if (!named.count(harness)) check.problems.push_back("harness without a row: " + harness);
    }
    return check;
}

// A file that cannot be opened gives an empty string, which CheckFuzzTable then reports as having
// no table.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> HarnessesInFuzzFolder() {
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(kRoot / "fuzz")) {
        const std::string file = e.path().filename().string();
        // "_fuzz.cpp" has 9 characters, so the size test drops a file that has nothing before the
        // suffix.
        if (e.is_regular_file() && file.size() > 9 && file.ends_with("_fuzz.cpp")) names.insert(e.path().stem().string());
    }
    return names;
}

TEST(FuzzTableTest, EveryReaderInTheReadmeHasAHarnessAndEveryHarnessARow) {
    const std::set<std::string> harnesses = HarnessesInFuzzFolder();
    ASSERT_FALSE(harnesses.empty());
    const TableCheck check = CheckFuzzTable(ReadText(kRoot / "README.md"), harnesses);
    // Stricter than the check itself, which lets one row cover several harnesses: here there must
    // be at least as many rows as harnesses.
    EXPECT_GE(check.rows, static_cast<int>(harnesses.size()));
    EXPECT_TRUE(check.problems.empty()) << [&] {
        std::string all;
        for (const std::string& p : check.problems) all += p + "\n";
        return all;
    }();
}

TEST(FuzzTableTest, TheCheckFindsEachKindOfGap) {
    const std::string head = "text\n| reader | what it reads | harness |\n|---|---|---|\n";
    const struct {
        std::string rows;
        std::vector<std::string> problems;
    } cases[] = {
        {"| a | x | `a_fuzz` |\n| b | y | `b_fuzz`, `a_fuzz` |\n\nmore\n", {}},
        {"| a | x | `a_fuzz`, `b_fuzz` |\n| b | y | |\n", {"row b has no harness"}},
        {"| a | x | `a_fuzz` |\n| b | y | `c_fuzz` |\n", {"row b names no harness: c_fuzz", "harness without a row: b_fuzz"}},
        {"| a | x | `a_fuzz` |\n", {"harness without a row: b_fuzz"}},
    };
    for (const auto& c : cases) {
        // Both harnesses exist in each case, so a row has to name each of them. In the third case
        // c_fuzz is unknown and b_fuzz is left over, which gives two problems.
        const TableCheck check = CheckFuzzTable(head + c.rows, {"a_fuzz", "b_fuzz"});
        EXPECT_EQ(check.problems, c.problems) << c.rows;
    }
    EXPECT_EQ(CheckFuzzTable("no table here\n", {}).problems, std::vector<std::string>{"no table of readers"});
}
}  // namespace
