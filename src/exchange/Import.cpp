/*
 * Merges an outside source into her data without removing or changing anything she has, and writes
 * the result. PrepareImport reads the source and her current data (HerDataOf), and PlanImport
 * works out an ImportPlan: new starts, memos and body days, taken settings, counts and skipped
 * entries with reasons. ImportSummary turns the plan into the text she confirms. RunImport backs
 * the home up, then ApplyImport writes the memo month files, then the body month files, then the
 * settings file. A failure names the files already written, and planning the same import again
 * finds only what is still missing.
 */
#include "exchange/Import.h"

#include <algorithm>
#include <map>
#include <set>

#include "exchange/Backups.h"
#include "exchange/Dates.h"
#include "exchange/HomeReader.h"
#include "platform/Cp932.h"
#include "platform/DateTime.h"
#include "platform/Error.h"
#include "store/BodyFiles.h"
#include "store/BodyStore.h"
#include "store/Memos.h"
#include "store/ProfileDocument.h"
#include "store/Settings.h"

namespace pimvesk {

namespace {

// Line breaks become spaces: a memo is one line, as the memo field has it.
std::string OneLine(const std::string& text) {
    // A CR followed by LF is dropped and the LF becomes the space, so "a\r\nb" gives "a b", not "a
    // b". A lone CR or LF becomes one space each.
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        line += text[i] == '\r' || text[i] == '\n' ? ' ' : text[i];
    }
    return line;
}

// Counts UTF-8 characters by stepping over continuation bytes (10xxxxxx), so the cut never splits
// a character. A 31-character text keeps its first 30 and gains "…"; 30 or fewer stay whole.
std::string Shortened(const std::string& utf8) {
    constexpr size_t kShown = 30;
    size_t cut = 0;
    size_t characters = 0;
    while (cut < utf8.size() && characters < kShown) {
        ++cut;
        while (cut < utf8.size() && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) {
            ++cut;
        }
        ++characters;
    }
    return cut < utf8.size() ? utf8.substr(0, cut) + "…" : utf8;
}

// One value of a day merged into hers: taken where she has none, never
// replacing hers.
template <typename Value, typename Same>
void MergeValue(std::optional<Value>& hers, const std::optional<Value>& coming, Same same,
                size_t& added, ImportPlan& plan) {
    // An absent incoming value changes and counts nothing. A differing value counts as a body
    // conflict and hers stays. `added` is the plan's NewReadings or NewSigns counter.
    if (!coming) {
        return;
    }
    if (!hers) {
        hers = coming;
        ++added;
    } else if (same(*hers, *coming)) {
        ++plan.Duplicates;
    } else {
        ++plan.BodyConflicts;
    }
}

// A flag has no conflict. An incoming true either sets hers (a new sign) or matches it (a
// duplicate); an incoming false never clears hers.
void MergeFlag(bool& hers, bool coming, ImportPlan& plan) {
    if (coming) {
        ++(hers ? plan.Duplicates : plan.NewSigns);
        hers = true;
    }
}

// Each field is merged on its own. If she has a temperature and the entry brings a temperature and
// bleeding, the temperature counts as a duplicate or a conflict while the bleeding counts as a new
// sign.
void MergeBody(BodyDay& hers, const BodyDay& coming, ImportPlan& plan) {
    const auto equal = [](const auto& a, const auto& b) { return a == b; };
    // The time she took it is no part of the reading's sameness: hers keeps hers.
    MergeValue(
        hers.Temperature, coming.Temperature,
        [](const TemperatureReading& a, const TemperatureReading& b) {
            return a.Hundredths == b.Hundredths && a.Disturbed == b.Disturbed;
        },
        plan.NewReadings, plan);
    MergeValue(hers.Bleed, coming.Bleed, equal, plan.NewSigns, plan);
    MergeValue(hers.Discharge, coming.Discharge, equal, plan.NewSigns, plan);
    MergeValue(hers.Sex, coming.Sex, equal, plan.NewSigns, plan);
    MergeValue(hers.LhTest, coming.LhTest, equal, plan.NewSigns, plan);
    MergeFlag(hers.Medicine, coming.Medicine, plan);
    MergeFlag(hers.Clinic, coming.Clinic, plan);
}

void PlanBody(std::vector<IncomingBody>& incoming, const BodyDays& her, ImportPlan& plan) {
    BodyDays days = her;  // what she has, and what each earlier entry brought
    for (IncomingBody& entry : incoming) {
        std::optional<TemperatureReading>& reading = entry.Record.Temperature;
        // Only the out-of-range reading is dropped from the entry, with the range in its reason.
        // The entry's signs are still merged.
        if (reading && !InTemperatureRange(reading->Hundredths)) {
            plan.Skipped.push_back(
                ShortDate(entry.Day) + " の体温 " + TemperatureText(reading->Hundredths) + " は " +
                TemperatureText(kMinTemperature) + "〜" + TemperatureText(kMaxTemperature) +
                " ℃ の範囲にないため読み込みません（" + entry.Where + "）");
            reading.reset();
        }
        // Indexing creates an empty day where she has none, and comparing with `before` shows
        // whether this entry added anything. Only changed days enter NewBody, each as the whole
        // merged day. A second entry for the same day sees the first one as hers.
        BodyDay& day = days[entry.Day];
        const BodyDay before = day;
        MergeBody(day, entry.Record, plan);
        if (day != before) {
            plan.NewBody[entry.Day] = day;
        }
    }
}

}  // namespace

// The serial of 1900-01-01, the lowest start PlanImport accepts.
int32_t FirstStartDay() {
    return static_cast<int32_t>(SerialFromCivil(1900, 1, 1));
}

ImportPlan PlanImport(Incoming incoming, const HerData& her, const std::string& source,
                      int32_t today) {
    ImportPlan plan;
    plan.Source = source;
    plan.Format = incoming.Format;
    plan.Skipped = std::move(incoming.Skipped);

    // Seeded with her starts, and each accepted start is added. A start she has, or one repeated
    // in the source, counts as a duplicate after its first time.
    std::set<int32_t> starts(her.Starts.begin(), her.Starts.end());
    for (const IncomingStart& start : incoming.Starts) {
        // A start dated tomorrow is skipped with "今日より後" and one before 1900/01/01 with the other
        // reason; neither counts as a duplicate.
        if (start.Day < FirstStartDay() || start.Day > today) {
            plan.Skipped.push_back(ShortDate(start.Day) + " の生理開始日は" +
                                   (start.Day > today ? "今日より後" : "1900/01/01 より前") +
                                   "のため読み込みません（" + start.Where + "）");
        } else if (starts.insert(start.Day).second) {
            plan.NewStarts.push_back(start.Day);
        } else {
            ++plan.Duplicates;
        }
    }
    std::sort(plan.NewStarts.begin(), plan.NewStarts.end());

    // Seeded with her memos, and each new memo is added. A second incoming memo for the same day
    // is compared against the first.
    std::map<int32_t, MemoRecord> memos;
    for (const MemoRecord& memo : her.Memos) {
        memos[memo.Day] = memo;
    }
    std::set<int32_t> added;
    for (IncomingMemo& memo : incoming.Memos) {
        std::string text;
        // A memo already in CP932 is taken as it is. A UTF-8 memo is made one line and converted,
        // and is skipped if CP932 lacks any of its characters; its reason shows at most 30
        // characters.
        if (memo.IsCp932) {
            text = std::move(memo.Text);
        } else if (auto cp932 = Utf8ToCp932(OneLine(memo.Text))) {
            text = std::move(*cp932);
        } else {
            plan.Skipped.push_back(
                ShortDate(memo.Day) + " のメモ「" + ShownInMessage(Shortened(memo.Text)) +
                "」は Shift-JIS にない文字を含むため読み込みません（" + memo.Where + "）");
            continue;
        }
        // The CP932 path skips OneLine, so this check is what catches line breaks or NUL in those
        // texts.
        if (!ProfileDocument::CanHoldValue(text)) {
            plan.Skipped.push_back(ShortDate(memo.Day) +
                                   " のメモは改行か NUL 文字を含むため読み込みません（" +
                                   memo.Where + "）");
            continue;
        }
        MemoRecord record{memo.Day, memo.Category, std::move(text)};
        const auto found = memos.find(memo.Day);
        if (found == memos.end()) {
            memos[memo.Day] = record;
            added.insert(memo.Day);
            plan.NewMemos.push_back(std::move(record));
        } else if (found->second == record) {
            ++plan.Duplicates;
        } else {
            ++plan.Conflicts;
        }
    }
    std::sort(plan.NewMemos.begin(), plan.NewMemos.end(),
              [](const MemoRecord& a, const MemoRecord& b) { return a.Day < b.Day; });

    PlanBody(incoming.Body, her.Body, plan);

    // Settings are taken only into a home with no settings file; existing settings are never
    // merged.
    if (incoming.Settings && !her.HasSettingsFile) {
        plan.Settings = std::move(incoming.Settings);
    }
    return plan;
}

// Lists the counts, then at most 10 skipped reasons. For 13 skipped: 10 lines, then "ほか 3 件". The
// last line notes when nothing will be written.
std::string ImportSummary(const ImportPlan& plan) {
    std::string text = "読み込むもの: " + plan.Source + "（" + plan.Format + "）\n";
    text += "新しい生理開始日: " + std::to_string(plan.NewStarts.size()) + "\n";
    text += "新しいメモ: " + std::to_string(plan.NewMemos.size()) + "\n";
    text += "すでにある記録（重複）: " + std::to_string(plan.Duplicates) + "\n";
    text +=
        "同じ日に別のメモがある（今のメモを残します）: " + std::to_string(plan.Conflicts) + "\n";
    text += "新しい基礎体温: " + std::to_string(plan.NewReadings) + "\n";
    text += "新しい体のしるし（出血・おりもの・性交・排卵検査薬・服薬・通院）: " +
            std::to_string(plan.NewSigns) + "\n";
    text += "同じ日に別の体温かしるしがある（今の記録を残します）: " +
            std::to_string(plan.BodyConflicts) + "\n";
    text += "読み込めないもの（スキップ）: " + std::to_string(plan.Skipped.size()) + "\n";
    if (plan.Settings) {
        text += "設定（平均周期・色・メモの種類など）も読み込みます\n";
    }
    constexpr size_t kListed = 10;
    for (size_t i = 0; i < plan.Skipped.size() && i < kListed; ++i) {
        text += "  " + plan.Skipped[i] + "\n";
    }
    if (plan.Skipped.size() > kListed) {
        text += "  ほか " + std::to_string(plan.Skipped.size() - kListed) + " 件\n";
    }
    if (plan.ChangesNothing()) {
        text += "書き込むものはありません\n";
    }
    return text;
}

// The starts come from the in-memory record, while the memos and body days are read from disk
// through the state's file system. Their warnings are discarded.
HerData HerDataOf(const VeskState& state) {
    HerData her;
    for (TDateTime start : state.Periods) {
        her.Starts.push_back(static_cast<int32_t>(WholeDay(start)));
    }
    LoadReport ignored;
    // Only the memos: the starts and settings of the record are what counts.
    her.Memos = ReadMemos(HomeFilesFor(state.IniPath).DataDir, ignored, *state.Files);
    her.Body = ReadBodyFolder(BodyFolderOf(state.IniPath), ignored, *state.Files);
    FileStamp stamp;
    her.HasSettingsFile = state.Files->Stat(state.IniPath, stamp) == 0;
    return her;
}

// SaveSettings writes the record first, and the extra pass runs only when settings were taken.
// Keys already in "extra" after that save, compared by FoldName, are left alone. The others are
// written in one batch and committed together; a key WriteText rejects is dropped.
void SaveSettingsWithExtra(VeskState& state, const std::optional<SettingsRecord>& taken) {
    SaveSettings(state);
    if (!taken) {
        return;
    }
    // The keys this version knows are written above from the record; any
    // other key goes in as it was stored. Only a backup from a later version
    // has such keys, and only then is this a second save.
    TIniFile& file = *state.IniFile;
    const auto present = file.ReadSection("extra");
    IniBatch batch(file);
    for (const auto& [key, value] : taken->Extra) {
        const std::string folded = FoldName(key);
        const bool known = std::any_of(present.begin(), present.end(), [&folded](const auto& kv) {
            return FoldName(kv.first) == folded;
        });
        if (!known) {
            try {
                file.WriteText("extra", key, value);
            } catch (const Error&) {
                // a name no settings file can hold is no setting
            }
        }
    }
    batch.Commit();
}

std::vector<std::string> ApplyImport(const ImportPlan& plan, VeskState& state) {
    std::vector<std::string> written;
    // Captures `written` by reference, so the Error lists exactly the files written up to the
    // failure, or says nothing was written.
    const auto failed = [&written](const Error& error) {
        std::string message = error.what();
        if (written.empty()) {
            message += "\n何も書き込んでいません";
        } else {
            message += "\n書き込んだファイル:";
            for (const std::string& path : written) {
                message += "\n  " + path;
            }
            message += "\nもう一度同じ読み込みをすると、残りを書き込みます（重複はしません）";
        }
        return Error(message);
    };

    // The memos, one save per month file, through the store's own save.
    std::map<std::pair<int64_t, unsigned>, MemoList> months;
    for (const MemoRecord& memo : plan.NewMemos) {
        const CivilDate civil = CivilFromSerial(memo.Day);
        months[{civil.year, civil.month}].push_back(
            {static_cast<TDateTime>(memo.Day), memo.Category, memo.Text});
    }
    struct MonthSave {
        VeskState scratch;
        std::optional<std::string> failure;
        bool done = false;
    };
    std::vector<MonthSave> saves(months.size());
    size_t index = 0;
    for (auto& [month, memos] : months) {
        // Each scratch state shares the settings path and file system. Its ViewDate, the first of
        // the month, selects the file SaveMonthMemos writes; its Memos hold that month's new
        // memos.
        VeskState& scratch = saves[index++].scratch;
        scratch.IniPath = state.IniPath;
        scratch.Files = state.Files;
        scratch.ViewDate = static_cast<TDateTime>(SerialFromCivil(month.first, month.second, 1));
        scratch.Memos = std::move(memos);
    }
    const auto save = [](MonthSave& month) {
        try {
            SaveMonthMemos(month.scratch);
            month.done = true;
        } catch (const Error& error) {
            month.failure = error.what();
        }
    };
    // One month file after another: each lands whole, and a failure stops the
    // rest, so the message can name exactly what was written.
    for (MonthSave& month : saves) {
        // The loop stops at the first failure, so later months stay unsaved and unlisted.
        save(month);
        if (month.failure) {
            break;
        }
    }
    std::optional<std::string> failure;
    // Collects the paths of the saved months in month order, and the first failure.
    for (MonthSave& month : saves) {
        if (month.done) {
            written.push_back(MonthMemoPath(month.scratch, month.scratch.ViewDate));
        } else if (month.failure && !failure) {
            failure = month.failure;
        }
    }
    if (failure) {
        throw failed(Error(*failure));
    }

    // Her temperatures and signs, one save per month file.
    const auto bodyMonths = BodyDaysByMonth(plan.NewBody);
    if (!bodyMonths.empty()) {
        ForgetBodyDays(state);  // the window reads them again when it next needs them
    }
    for (const auto& [month, days] : bodyMonths) {
        const std::string path = BodyMonthPath(state.IniPath, month.first, month.second);
        try {
            TIniFile file(path, *state.Files);
            // Each day in NewBody is the complete merged day, so writing it keeps her values
            // beside the added ones.
            WriteBodyDays(file, days);
        } catch (const Error& error) {
            throw failed(error);
        }
        written.push_back(path);
    }

    // With no new starts and no taken settings, the settings file is not touched.
    if (plan.NewStarts.empty() && !plan.Settings) {
        return written;
    }
    if (plan.Settings) {
        PutSettings(*plan.Settings, state);
    }
    for (int32_t day : plan.NewStarts) {
        state.Periods.push_back(static_cast<TDateTime>(day));
    }
    SortDates(state.Periods);
    // The average is recalculated only when no settings were taken and it is not fixed; taken
    // settings keep their own average.
    if (!plan.Settings && !state.FixedAverage && !plan.NewStarts.empty()) {
        state.AverageDays = CalcAverage(state.Periods);  // as adding a start does
    }
    try {
        SaveSettingsWithExtra(state, plan.Settings);
    } catch (const Error& error) {
        throw failed(error);
    }
    written.push_back(state.IniPath);
    return written;
}

}  // namespace pimvesk

namespace pimvesk {

// Writes nothing; today is the whole-day serial of the local date.
ImportPlan PrepareImport(const std::string& source, const VeskState& state) {
    Incoming incoming = ReadSourceFor(source, state.IniPath);
    return PlanImport(std::move(incoming), HerDataOf(state), source,
                      static_cast<int32_t>(WholeDay(Today())));
}

std::vector<std::string> RunImport(const ImportPlan& plan, VeskState& state) {
    // A plan that changes nothing makes no backup and writes no file.
    if (plan.ChangesNothing()) {
        return {};
    }
    try {
        // If the backup fails, the import stops before any write, and the backup's error follows
        // the refusal.
        BackUpHome(HomeFilesFor(state.IniPath), BackupsFolderOf(state.IniPath), std::time(nullptr),
                   BackupReason::kImport);
    } catch (const Error& error) {
        throw Error(std::string("読み込む前のバックアップを作れないため、読み込みません\n") +
                    error.what());
    }
    return ApplyImport(plan, state);
}

}  // namespace pimvesk
