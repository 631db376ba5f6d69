// The index of a section's keys: every name found at the line of its first
// key, a later line of a name never indexed, nothing found that is not there.
#include "store/KeyIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace pimvesk {
namespace {

// A section's key lines by their folded names; "" stands for a line that is no key.
struct Lines {
    std::vector<std::string> names;
    KeyIndex::NameOfLine NameOf() const {
        return [this](size_t line) { return names.at(line); };
    }
};

TEST(KeyIndex, AddedOneByOneEveryNameIsFoundAndNoOther) {
    Lines lines;
    KeyIndex index;
    EXPECT_EQ(index.Find("0", lines.NameOf()), KeyIndex::kNone) << "an empty index";
    // 100,000 names as the starts of a settings file have them, the table
    // growing many times on the way.
    for (int i = 0; i < 100000; ++i) {
        lines.names.push_back(std::to_string(i));
        index.Add(lines.names.size() - 1, lines.names.back());
    }
    EXPECT_EQ(index.Size(), 100000u);
    for (size_t line = 0; line < lines.names.size(); line += 7) {
        EXPECT_EQ(index.Find(lines.names[line], lines.NameOf()), line) << lines.names[line];
    }
    for (const char* absent : {"100000", "-1", "", "00", "count", "1 "}) {
        EXPECT_EQ(index.Find(absent, lines.NameOf()), KeyIndex::kNone) << absent;
    }
    index.Reset();
    EXPECT_EQ(index.Size(), 0u);
    EXPECT_EQ(index.Find("7", lines.NameOf()), KeyIndex::kNone);
}

// The filler places each line a few lines after it comes: a later line of a
// name, however near its first, is told apart and left out of the index.
TEST(KeyIndex, FilledInOrderTheFirstLineOfEachNameWins) {
    struct Case {
        const char* name;
        std::vector<std::string> names;
        std::vector<bool> first;
    };
    // Forty names, each followed by one that came 0 to 12 names before it: a
    // name again 1 to 25 lines after its first, on both sides of the filler's
    // look-ahead; then the first name once more.
    std::vector<std::string> spread;
    std::vector<bool> spreadFirst;
    for (int i = 0; i < 40; ++i) {
        spread.push_back("k" + std::to_string(i));
        spreadFirst.push_back(true);
        spread.push_back("k" + std::to_string(i - i % 13));
        spreadFirst.push_back(false);
    }
    spread.push_back("k0");
    spreadFirst.push_back(false);
    const Case cases[] = {
        {"none", {}, {}},
        {"one", {"a"}, {true}},
        {"a name twice in a row", {"a", "a", "b"}, {true, false, true}},
        {"fewer lines than the look-ahead",
         {"a", "b", "a", "c", "b"},
         {true, true, false, true, false}},
        {"names again near and far", spread, spreadFirst},
    };
    for (const Case& c : cases) {
        Lines lines{c.names};
        KeyIndex index;
        std::vector<std::pair<size_t, bool>> placed;
        KeyIndex::Filler filler(
            index, c.names.size(), lines.NameOf(),
            [&placed](size_t line, bool first) { placed.emplace_back(line, first); });
        for (size_t line = 0; line < c.names.size(); ++line) {
            filler.Add(line, c.names[line]);
        }
        filler.Finish();
        ASSERT_EQ(placed.size(), c.names.size()) << c.name;
        size_t firsts = 0;
        for (size_t k = 0; k < placed.size(); ++k) {
            EXPECT_EQ(placed[k].first, k) << c.name << ": placed out of order";
            EXPECT_EQ(placed[k].second, c.first[k]) << c.name << ": line " << k;
            firsts += c.first[k] ? 1 : 0;
        }
        EXPECT_EQ(index.Size(), firsts) << c.name;
        for (size_t line = 0; line < c.names.size(); ++line) {
            const size_t found = index.Find(c.names[line], lines.NameOf());
            ASSERT_NE(found, KeyIndex::kNone) << c.name << ": " << c.names[line];
            EXPECT_TRUE(c.first[found])
                << c.name << ": " << c.names[line] << " found at a later line";
            EXPECT_LE(found, line) << c.name;
        }
    }
}

}  // namespace
}  // namespace pimvesk
