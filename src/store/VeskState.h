#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Cycle.h"
#include "model/MonthGrid.h"
#include "platform/DateTime.h"
#include "store/BodyJournal.h"
#include "store/FileSystem.h"
#include "store/IniFile.h"

namespace pimvesk {

// A colour as 0x00BBGGRR.
using TColor = int32_t;

struct TDayMemo {
    TDateTime Date = 0;
    int32_t Category = 0;  // 0..4 from the dialog; a hand-edited file may hold any number
    std::string Text;      // CP932
};

// The memos of the month shown, in ascending date order, at most one per day.
using MemoList = std::vector<TDayMemo>;

// What PimVesk keeps beyond the Windows program's settings, in the settings
// file's section "extra" (that program never reads it, and its saves keep it).
constexpr int32_t kMinRemindDays = 1;
constexpr int32_t kMaxRemindDays = 7;
// The main window's client area as designed: never smaller, at most this large.
constexpr int32_t kDesignWidth = 482;
constexpr int32_t kDesignHeight = 356;
constexpr int32_t kMaxWindowSide = 16384;

struct ExtraSettings {
    bool Marks = false;      // "marks": each day also shows its kind's symbol
    bool Remind = false;     // "remind": a notification before the next period
    int32_t RemindDays = 2;  // "reminddays": how many days before, 1 to 7
    bool Discreet = false;   // "discreet": the notification says nothing of a period
    bool Holidays = true;    // "holidays": national holidays painted as Sundays are
    // "width", "height": the window's client area as she left it; "maximized".
    int32_t WindowWidth = kDesignWidth;
    int32_t WindowHeight = kDesignHeight;
    bool Maximized = false;
};

// The main window's state record. Texts are CP932 bytes as the files hold them.
struct VeskState {
    TDateTime Today = 0;
    uint16_t TodayYear = 0;
    uint16_t TodayMonth = 0;
    uint16_t TodayDay = 0;
    TDateTime EntryDate = 0;
    int32_t HotCol = 0;
    int32_t HotRow = 0;
    int32_t CycleLength = 0;
    TColor BackColor = 0;
    TColor DateColor = 0;
    TColor HolidayColor = 0;
    TColor SaturdayColor = 0;
    TColor PeriodColor = 0;
    TColor DangerColor = 0;
    std::unique_ptr<TIniFile> IniFile;
    std::string IniPath;
    int32_t AverageDays = 0;
    int32_t OvulationDay = 0;
    int32_t PeriodDays = 0;
    std::string Version;
    std::vector<TDateTime> Periods;
    MemoList Memos;
    // Memos deleted from Memos whose erasure could not reach their file: the
    // next SaveMonthMemos erases them, so a failed delete is not undone by a
    // later save that succeeds.
    std::vector<TDateTime> PendingDeletions;
    pimvesk::MonthCells MonthCells{};
    bool FixedAverage = false;
    TDateTime ViewDate = 0;
    std::array<TColor, 5> CategoryColors{};
    std::array<std::string, 5> CategoryNames;
    ExtraSettings Extra;
    // Her temperatures and signs, in files of their own (store/BodyStore.h).
    BodyJournal Body;

    // Where the memo files are read and written; tests put a faulty one here.
    FileSystem* Files = &DefaultFileSystem();

    CycleOptions Cycle() const { return {OvulationDay, PeriodDays}; }
};

// The colour a day is painted on by its kind, on the calendar and in the
// cycle listing alike.
TColor KindColor(const VeskState& state, TDayKind kind);

// Binds a state record to the settings file at `iniPath` and gives it every
// default, as start-up has it before anything is read.
void OpenDefaultState(VeskState& state, const std::string& iniPath,
                      FileSystem& fs = DefaultFileSystem());

// The defaults that start-up puts in place before the stored values are read.
void SetDefaultColors(VeskState& state);
void SetDefaultCategories(VeskState& state);

}  // namespace pimvesk
