/*
 * Checks what a stored settings file holds by reading single keys through TIniFile. "(none)"
 * stands for a key that is missing.
 */
#include "support/StoredSettings.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "store/IniFile.h"

namespace pimvesk::test {

// The default "(none)" tells a missing key apart from one stored with an empty value.
std::string Stored(const std::string& path, const char* section, const std::string& key) {
    TIniFile file(path);
    return file.ReadText(section, key, "(none)");
}

// `starts` is the number of date keys expected, 0 to starts-1; cat1 to cat5 and their colours are
// checked in the memo section.
void ExpectEveryKey(const std::string& path, int starts) {
    std::vector<std::pair<const char*, std::string>> keys = {
        {"option", "setaverage"}, {"option", "averageday"}, {"option", "period"},
        {"option", "ovuave"},     {"date", "count"},        {"color", "back"},
        {"color", "period"},      {"color", "danger"},      {"color", "date"},
        {"color", "saturday"},    {"color", "holiday"},     {"extra", "marks"},
        {"extra", "remind"},      {"extra", "reminddays"}};
    for (int k = 0; k < starts; ++k) {
        keys.emplace_back("date", std::to_string(k));
    }
    for (int k = 1; k <= 5; ++k) {
        keys.emplace_back("memo", "cat" + std::to_string(k));
        keys.emplace_back("memo", "cat" + std::to_string(k) + "col");
    }
    for (const auto& [section, key] : keys) {
        EXPECT_NE(Stored(path, section, key), "(none)") << section << " " << key;
    }
}

}  // namespace pimvesk::test
