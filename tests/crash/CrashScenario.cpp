/*
 * Builds two fixed save contents, A and B, drives the real store's saves with them, and reads the
 * results back for a crash test. MakeContent fills one Content for each value of its flag, and
 * ContentA and ContentB cache the two in function statics. OpenSession loads a directory into a
 * Session: a main state for the settings and January, and a second state for February. SaveRound
 * writes the settings, then January's memos, then reloads February and puts or deletes one memo
 * there; Prepare runs rounds A, B, A. ParseDirectory reloads everything through a file system that
 * refuses writes and gathers the values and load messages into a Parsed for comparison.
 */
#include "CrashScenario.h"

#include <cerrno>

#include "platform/Error.h"
#include "store/Leftovers.h"
#include "store/Memos.h"
#include "store/Settings.h"

namespace pimvesk::crash {

namespace {

const TDateTime kJanuary = EncodeDate(2024, 1, 1);
const TDateTime kFebruary = EncodeDate(2024, 2, 1);
const TDateTime kValentine = EncodeDate(2024, 2, 14);

// "記録" and "通院" in CP932.
const std::string kRecord = "\x8B\x4C\x98\x5E";
const std::string kClinic = "\x92\xCA\x89\x40";

// Every field differs between A (second false) and B (second true), so a file holding any mix of
// the two compares unequal to both.
Content MakeContent(bool second) {
    Content c;
    c.ovulationDay = second ? 15 : 14;
    c.periodDays = second ? 5 : 6;
    c.fixedAverage = second;
    c.averageDays = second ? 30 : 28;
    // Hundreds of starts: the save is many kilobytes, written in one go.
    const int count = second ? 437 : 400;
    for (int i = 0; i < count; ++i) {
        // Starts step by 28 days from 20000, already in ascending order; in B each start also adds
        // i % 3, so B's second start is 20000 + 28 + 1 = 20029 where A's is 20028.
        c.periods.push_back(static_cast<TDateTime>(20000 + i * 28 + (second ? i % 3 : 0)));
    }
    c.backColor = second ? 0xEEEEEE : 0xFFFFFF;
    // B's period colour is the negative value -5, so a save and reload must keep a negative colour
    // intact.
    c.periodColor = second ? -5 : 0xA2907B;
    for (size_t k = 0; k < 5; ++k) {
        // B's names begin with a space: for k = 0, A gives kRecord + "1" and B gives " " + kClinic
        // + "1".
        c.categoryNames[k] = (second ? " " + kClinic : kRecord) + std::to_string(k + 1);
        // A's colours fall by one per category from 0x8080FF; B's are multiples of 0x102030, from
        // 0x102030 for k = 0 up to 0x50A0F0 for k = 4.
        c.categoryColors[k] = static_cast<TColor>(second ? 0x102030 * (k + 1) : 0x8080FF - k);
    }
    for (int day = 0; day < 31; ++day) {
        // One memo for every day of January; B's text grows by three 'b' per day, so day 30
        // carries 90 of them and B's month file is larger than A's.
        const std::string text = second ? kClinic + " B " + std::string(day * 3, 'b')
                                        : kRecord + " A" + std::to_string(day);
        // Category is day % 5 in A and (day + 2) % 5 in B, so day 0 gets 0 in A and 2 in B.
        c.january.push_back({kJanuary + day, (day + (second ? 2 : 0)) % 5, text});
    }
    c.februaryMemo = second;
    return c;
}

// Loads as a start-up would, but every write is refused.
class NoWriteFileSystem : public FileSystem {
public:
    // Creation fails with EROFS and fd is set to -1, so any write-back a load attempts fails
    // instead of touching the files under test.
    int CreateFile(const std::string&, mode_t, int& fd) override {
        fd = -1;
        return EROFS;
    }
    int MakeDirectory(const std::string&) override { return EROFS; }
};

// Any message from a load becomes an Error carrying the report's text, so a setup step never goes
// on over an unexpected file.
void ThrowIfReported(const LoadReport& report) {
    if (!report.Empty()) {
        throw Error(report.Text());
    }
}

// Memos become plain tuples, so whole months compare with == inside Parsed.
std::vector<std::tuple<TDateTime, int32_t, std::string>> Flatten(const MemoList& memos) {
    std::vector<std::tuple<TDateTime, int32_t, std::string>> flat;
    for (const TDayMemo& memo : memos) {
        flat.emplace_back(memo.Date, memo.Category, memo.Text);
    }
    return flat;
}

}  // namespace

// Built once on the first call and then shared, so every round in one process uses the same
// object.
const Content& ContentA() {
    static const Content content = MakeContent(false);
    return content;
}

const Content& ContentB() {
    static const Content content = MakeContent(true);
    return content;
}

// The month files sit under data/ and are named by year and month.
std::string SettingsPath(const std::string& dir) {
    return dir + "/PIMVESK.ini";
}
std::string JanuaryPath(const std::string& dir) {
    return dir + "/data/2024_1.pim";
}
std::string FebruaryPath(const std::string& dir) {
    return dir + "/data/2024_2.pim";
}

// Both states open the same settings path. ViewDate is set before each LoadMonthMemos, which picks
// the month from it. One report gathers the messages of all three loads and is checked once at the
// end.
void OpenSession(Session& session, const std::string& dir, FileSystem& fs) {
    // As the program's start does once it holds the lock.
    RemoveLeftoverTemporaries(fs, SettingsPath(dir));
    for (VeskState* state : {&session.main, &session.february}) {
        OpenDefaultState(*state, SettingsPath(dir), fs);
    }
    session.main.ViewDate = kJanuary;
    session.february.ViewDate = kFebruary;
    LoadReport report;
    LoadSettings(session.main, report);
    LoadMonthMemos(session.main, report);
    LoadMonthMemos(session.february, report);
    ThrowIfReported(report);
}

// The settings fields are copied into main before a single SaveSettings. January replaces
// main.Memos whole before SaveMonthMemos.
void SaveRound(Session& session, const Content& content) {
    VeskState& main = session.main;
    main.OvulationDay = content.ovulationDay;
    main.PeriodDays = content.periodDays;
    main.FixedAverage = content.fixedAverage;
    main.AverageDays = content.averageDays;
    main.Periods = content.periods;
    main.BackColor = content.backColor;
    main.PeriodColor = content.periodColor;
    main.CategoryNames = content.categoryNames;
    main.CategoryColors = content.categoryColors;
    SaveSettings(main);

    main.Memos = content.january;
    SaveMonthMemos(main);

    // February is shown again, as after a month change, and one memo is
    // registered or deleted there.
    LoadReport report;
    // Reloading first means the put or delete starts from what is on disk now, not from the state
    // the previous round left in memory.
    LoadMonthMemos(session.february, report);
    ThrowIfReported(report);
    // B puts February 14th's memo with category 3 and A deletes it; in Prepare's first round the
    // delete runs when no such memo exists yet.
    if (content.februaryMemo) {
        PutMemo(session.february, kValentine, 3, kClinic + " 14");
    } else {
        DeleteMemo(session.february, kValentine);
    }
}

void Prepare(const std::string& dir) {
    Session session;
    OpenSession(session, dir);
    // Fills February with a memo on every day except the 14th, with category day % 5; 2024 is a
    // leap year, so day 29 exists.
    for (int day = 1; day <= 29; ++day) {
        if (day != 14) {
            PutMemo(session.february, EncodeDate(2024, 2, day), day % 5, kRecord + " F");
        }
    }
    // The first saves lay the files out afresh; from the third on, A and B
    // each always give the same bytes.
    SaveRound(session, ContentA());
    // The B round in between makes the third round overwrite existing files with A.
    SaveRound(session, ContentB());
    SaveRound(session, ContentA());
}

// Compares the settings fields only; the months and the reports are left to the caller.
bool Parsed::SameSettings(const Parsed& other) const {
    return ovulationDay == other.ovulationDay && periodDays == other.periodDays &&
           fixedAverage == other.fixedAverage && averageDays == other.averageDays &&
           periods == other.periods && colors == other.colors &&
           categoryNames == other.categoryNames && categoryColors == other.categoryColors;
}

// A single LoadReport runs through the settings and both months, so reports lists every message in
// load order. The periods go through SortDates before the copy.
Parsed ParseDirectory(const std::string& dir) {
    NoWriteFileSystem fs;
    VeskState state;
    OpenDefaultState(state, SettingsPath(dir), fs);
    LoadReport report;
    LoadSettings(state, report);
    Parsed parsed;
    parsed.ovulationDay = state.OvulationDay;
    parsed.periodDays = state.PeriodDays;
    parsed.fixedAverage = state.FixedAverage;
    parsed.averageDays = state.AverageDays;
    SortDates(state.Periods);
    parsed.periods = state.Periods;
    // Six state colours, including four that Content never sets, so a change to any of them also
    // shows in a comparison.
    parsed.colors = {state.BackColor, state.PeriodColor,  state.DangerColor,
                     state.DateColor, state.HolidayColor, state.SaturdayColor};
    parsed.categoryNames = state.CategoryNames;
    parsed.categoryColors = state.CategoryColors;
    // The same state is reused: ViewDate switches the month, and Memos is copied after each load
    // before the next one overwrites it.
    state.ViewDate = kJanuary;
    LoadMonthMemos(state, report);
    parsed.january = Flatten(state.Memos);
    state.ViewDate = kFebruary;
    LoadMonthMemos(state, report);
    parsed.february = Flatten(state.Memos);
    parsed.reports = report.Messages();
    return parsed;
}

}  // namespace pimvesk::crash
