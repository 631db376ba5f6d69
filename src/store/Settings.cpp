/*
 * Loads and saves the program's settings through the TIniFile that VeskState holds. Each Load
 * function reads one section (option, date, color, memo or extra), and LoadSettings runs them in
 * turn, adding read failures and bad colours to a LoadReport. SaveSettings sorts the period starts
 * and then writes every section between the creation of an IniBatch and its Commit. Period starts
 * live in "date" as keys 0, 1, … under a "count" key, and both load and save use DateKeyIndex to
 * tell which keys count.
 */
#include "store/Settings.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/Cp932.h"
#include "platform/Error.h"
#include "platform/IntText.h"

namespace pimvesk {

namespace {

constexpr const char* kOption = "option";
constexpr const char* kDate = "date";
constexpr const char* kColor = "color";
constexpr const char* kMemo = "memo";
constexpr const char* kExtra = "extra";

// Each Load function calls this first, so a read failure is still reported when any one of them
// runs on its own.
void NoteUnreadable(TIniFile& file, LoadReport& report) {
    if (auto failure = file.ReadFailure()) {
        report.Add(*failure);
    }
}

// Strict: a text that is not an integer is reported and the colour kept.
void ReadColor(TIniFile& file, const char* section, const std::string& key, TColor& color,
               LoadReport& report) {
    // An empty text, from a missing key or an empty value, leaves the colour as it was and reports
    // nothing.
    const std::string text = file.ReadText(section, key, "");
    if (text.empty()) {
        return;
    }
    if (auto value = TryStrToInt(text)) {
        color = *value;
    } else {
        report.Add(file.FileName() + ": [" + section + "] " + key + ": " +
                   NotAnIntegerMessage(Cp932ToUtf8(text)));
    }
}

// The canonical decimal index a "date" key stands for, if it is one: only the
// key "7" is read by a read of key 7, never "07" or "+7".
std::optional<int32_t> DateKeyIndex(std::string_view key) {
    // "7" passes, but "07", "+7", "" and an eleven-digit key fail; a ten-digit key such as
    // "9999999999" passes these tests and is left to TryStrToInt.
    if (key.empty() || key.size() > 10 || (key.size() > 1 && key[0] == '0') ||
        !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return TryStrToInt(key);
}

// Pairs a key with the VeskState member its colour goes into, so LoadColors reads all six in one
// loop.
struct ColorKey {
    const char* key;
    TColor VeskState::*field;
};

}  // namespace

void LoadOptions(VeskState& state, LoadReport& report) {
    TIniFile& file = *state.IniFile;
    NoteUnreadable(file, report);
    state.OvulationDay = file.ReadNumber(kOption, "ovuave", 14);
    state.PeriodDays = file.ReadNumber(kOption, "period", 6);
    state.FixedAverage = file.ReadFlag(kOption, "setaverage", false);
    state.AverageDays = file.ReadNumber(kOption, "averageday", 28);
}

// The stored count only bounds the keys: the keys present are walked, so a
// count of two thousand million costs nothing, with the result of reading keys
// 0 .. count - 1 in turn.
void LoadPeriodStarts(VeskState& state, LoadReport& report) {
    TIniFile& file = *state.IniFile;
    NoteUnreadable(file, report);
    // With no count key this is 0, and every date key is then skipped.
    const int32_t count = file.ReadNumber(kDate, "count", 0);
    // Takes only canonical indexes below count whose value is a non-negative integer. With count
    // 3, key "2" = "45000" gives (2, 45000); key "3" is skipped, and so are the values "-1" and
    // "abc".
    const auto read = [count](std::string_view key, std::string_view value,
                              const std::function<void(int32_t index, int32_t day)>& take) {
        const auto index = DateKeyIndex(key);
        if (!index || *index >= count) {
            return;
        }
        const int32_t day = TryStrToInt(value).value_or(-1);
        if (day >= 0) {
            take(*index, day);
        }
    };
    // Saves write the keys in order, and then the starts go straight into the
    // list; a file edited by hand may need them sorted by key.
    const size_t before = state.Periods.size();
    // The section's key count is an upper bound on the starts taken. They are appended after any
    // starts already in Periods.
    state.Periods.reserve(before + file.KeyCount(kDate));
    int32_t lastIndex = -1;
    bool inOrder = true;
    file.ForEachKey(kDate, [&](std::string_view key, std::string_view value) {
        read(key, value, [&](int32_t index, int32_t day) {
            // The flag stays true only while each index taken is above the last one: keys 0, 1, 2
            // keep it true, and 0, 2, 1 turn it false at 1.
            inOrder = inOrder && index > lastIndex;
            lastIndex = index;
            state.Periods.push_back(static_cast<TDateTime>(day));
        });
    });
    // The first walk already appended them in index order.
    if (inOrder) {
        return;
    }
    std::vector<std::pair<int32_t, int32_t>> found;  // (index, day)
    // The second walk collects (index, day) pairs, which sort by index; digit-only keys fold to
    // themselves, so no two pairs share an index.
    file.ForEachKey(kDate, [&](std::string_view key, std::string_view value) {
        read(key, value, [&](int32_t index, int32_t day) { found.emplace_back(index, day); });
    });
    std::sort(found.begin(), found.end());
    // Drops only what the first walk appended, keeping the starts that came before.
    state.Periods.resize(before);
    for (const auto& [index, day] : found) {
        state.Periods.push_back(static_cast<TDateTime>(day));
    }
}

void LoadColors(VeskState& state, LoadReport& report) {
    static constexpr ColorKey kKeys[] = {
        {"back", &VeskState::BackColor},       {"period", &VeskState::PeriodColor},
        {"danger", &VeskState::DangerColor},   {"date", &VeskState::DateColor},
        {"holiday", &VeskState::HolidayColor}, {"saturday", &VeskState::SaturdayColor},
    };
    TIniFile& file = *state.IniFile;
    NoteUnreadable(file, report);
    for (const ColorKey& entry : kKeys) {
        // The entry's member pointer picks the field of this state.
        ReadColor(file, kColor, entry.key, state.*entry.field, report);
    }
}

void LoadCategories(VeskState& state, LoadReport& report) {
    TIniFile& file = *state.IniFile;
    NoteUnreadable(file, report);
    // k = 0 … 4 gives keys "cat1" … "cat5" and colour keys such as "cat3col". An empty name keeps
    // the current one.
    for (size_t k = 0; k < 5; ++k) {
        const std::string key = "cat" + std::to_string(k + 1);
        std::string name = file.ReadText(kMemo, key, "");
        if (!name.empty()) {
            state.CategoryNames[k] = std::move(name);
        }
        ReadColor(file, kMemo, key + "col", state.CategoryColors[k], report);
    }
}

void LoadExtraSettings(VeskState& state, LoadReport& report) {
    TIniFile& file = *state.IniFile;
    NoteUnreadable(file, report);
    // Missing keys fall back to a default-built ExtraSettings. Numbers are then clamped, so a
    // width below kDesignWidth comes back as kDesignWidth.
    const ExtraSettings defaults;
    ExtraSettings& extra = state.Extra;
    extra.Marks = file.ReadFlag(kExtra, "marks", defaults.Marks);
    extra.Remind = file.ReadFlag(kExtra, "remind", defaults.Remind);
    extra.RemindDays = std::clamp(file.ReadNumber(kExtra, "reminddays", defaults.RemindDays),
                                  kMinRemindDays, kMaxRemindDays);
    extra.Discreet = file.ReadFlag(kExtra, "discreet", defaults.Discreet);
    extra.Holidays = file.ReadFlag(kExtra, "holidays", defaults.Holidays);
    extra.WindowWidth = std::clamp(file.ReadNumber(kExtra, "width", defaults.WindowWidth),
                                   kDesignWidth, kMaxWindowSide);
    extra.WindowHeight = std::clamp(file.ReadNumber(kExtra, "height", defaults.WindowHeight),
                                    kDesignHeight, kMaxWindowSide);
    extra.Maximized = file.ReadFlag(kExtra, "maximized", defaults.Maximized);
}

std::vector<std::pair<std::string, std::string>> ExtraKeys(const ExtraSettings& extra) {
    // Flags go out as "1" and "0", under the same key names LoadExtraSettings reads.
    const auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
    return {{"marks", flag(extra.Marks)},
            {"remind", flag(extra.Remind)},
            {"reminddays", IntToStr(extra.RemindDays)},
            {"discreet", flag(extra.Discreet)},
            {"holidays", flag(extra.Holidays)},
            {"width", IntToStr(extra.WindowWidth)},
            {"height", IntToStr(extra.WindowHeight)},
            {"maximized", flag(extra.Maximized)}};
}

void LoadSettings(VeskState& state, LoadReport& report) {
    LoadOptions(state, report);
    LoadPeriodStarts(state, report);
    LoadColors(state, report);
    LoadCategories(state, report);
    LoadExtraSettings(state, report);
}

void SaveSettings(VeskState& state) {
    TIniFile& file = *state.IniFile;
    // After the sort, key j holds the j-th earliest start, so a later load finds the keys in order
    // and needs no second walk.
    SortDates(state.Periods);  // the keys follow ascending dates
    IniBatch batch(file);
    file.WriteFlag(kOption, "setaverage", state.FixedAverage);
    file.WriteNumber(kOption, "averageday", state.AverageDays);
    file.WriteNumber(kOption, "period", state.PeriodDays);
    file.WriteNumber(kOption, "ovuave", state.OvulationDay);

    // The keys below the count stored in the file go; those at or beyond it
    // stay; then the starts are written as keys 0, 1, ... In one walk, which
    // leaves the lines of starts that did not change as they are.
    const int32_t oldCount = file.ReadNumber(kDate, "count", 0);
    // With an old count of 5 and three starts, keys 0 to 4 go, and 0, 1 and 2 are written. A
    // leftover key "7" stays but lies past the new count, so loads skip it.
    file.ReplaceKeys(
        kDate,
        [oldCount](std::string_view key) {
            const auto index = DateKeyIndex(key);
            return index && *index < oldCount;
        },
        state.Periods.size(),
        [&state](size_t j, std::string& key, std::string& value) {
            key = std::to_string(j);
            // The whole-day integer is what LoadPeriodStarts turns back into a TDateTime.
            value = IntToStr(WholeDay(state.Periods[j]));
        });
    // Written after the keys, it equals the number of keys just written, which bounds what the
    // next load reads.
    file.WriteNumber(kDate, "count", static_cast<int64_t>(state.Periods.size()));

    file.WriteNumber(kColor, "back", state.BackColor);
    file.WriteNumber(kColor, "period", state.PeriodColor);
    file.WriteNumber(kColor, "danger", state.DangerColor);
    file.WriteNumber(kColor, "date", state.DateColor);
    file.WriteNumber(kColor, "saturday", state.SaturdayColor);
    file.WriteNumber(kColor, "holiday", state.HolidayColor);

    for (size_t k = 0; k < 5; ++k) {
        const std::string key = "cat" + std::to_string(k + 1);
        // An empty name is written as is, and on load an empty name keeps the current one.
        file.WriteText(kMemo, key, state.CategoryNames[k]);
        file.WriteNumber(kMemo, key + "col", state.CategoryColors[k]);
    }

    for (const auto& [key, value] : ExtraKeys(state.Extra)) {
        file.WriteText(kExtra, key, value);
    }
    // Comes last, after every write of the save.
    batch.Commit();
}

}  // namespace pimvesk
