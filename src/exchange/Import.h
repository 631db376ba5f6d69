#pragma once

#include <optional>
#include <string>
#include <vector>

#include "exchange/Records.h"
#include "exchange/Sources.h"
#include "store/VeskState.h"

namespace pimvesk {

// What an import will do, worked out before anything is written.
struct ImportPlan {
    std::string Source;  // the path
    std::string Format;
    std::vector<int32_t> NewStarts;
    std::vector<MemoRecord> NewMemos;        // CP932, ascending by day
    std::optional<SettingsRecord> Settings;  // taken: the home has no settings file yet
    size_t Duplicates = 0;  // starts, memos, readings and signs she already has, as they are
    size_t Conflicts = 0;   // memos for days that have another memo: hers stays
    // The days whose temperature or signs change, each as it will be written:
    // what she has, with what comes added.
    BodyDays NewBody;
    size_t NewReadings = 0;
    size_t NewSigns = 0;
    size_t BodyConflicts = 0;  // a reading or sign other than the one she has: hers stays
    std::vector<std::string> Skipped;

    bool ChangesNothing() const {
        return NewStarts.empty() && NewMemos.empty() && NewBody.empty() && !Settings;
    }
};

// Her data as the merge sees it.
struct HerData {
    std::vector<int32_t> Starts;
    std::vector<MemoRecord> Memos;  // ascending by day
    bool HasSettingsFile = false;
    BodyDays Body = {};
};

// The first day a start may be: the calendar and the cycle arithmetic work
// from 1900 on, and a start before it would pull the average out of shape.
int32_t FirstStartDay();

// The merge: never removes or changes what she has. A start she has is a
// duplicate; a start before FirstStartDay() or after `today` is skipped with
// its reason; a memo for a day with a memo keeps hers (a conflict, or a
// duplicate when the two are the same); a reading or a sign likewise, each on
// its own (a reading is the same when its temperature and whether it counts
// are); a reading outside 34.00 to 42.00 ℃ and a text CP932 cannot hold are
// skipped;
// settings come only from a backup or the Windows folder, and only into a
// home without a settings file.
ImportPlan PlanImport(Incoming incoming, const HerData& her, const std::string& source,
                      int32_t today);

// The counts she sees before anything is written, in Japanese, one a line.
std::string ImportSummary(const ImportPlan& plan);

// Writes the plan into the home of `state` (whose record is her data as the
// window or the command line holds it): each month file in one atomic save
// (the memos', then her temperatures and signs'; state.Body is read again
// when next needed), then the settings file in one (the new starts, the settings taken, the
// average brought up to date unless fixed or taken). Returns the files
// written. On a failure raises Error naming the files already written;
// running the same import again completes it.
std::vector<std::string> ApplyImport(const ImportPlan& plan, VeskState& state);

// Her data in the home of `state`: the starts in the record, the memos and
// her temperatures and signs as the month files hold them.
HerData HerDataOf(const VeskState& state);

// Saves the settings of the record, keeping also the keys of "extra" in
// `taken` that this version does not know (a backup from a later one).
void SaveSettingsWithExtra(VeskState& state, const std::optional<SettingsRecord>& taken);

}  // namespace pimvesk

namespace pimvesk {

// Reads the source and works out the plan against her data in the home of
// `state`, today being the local date; writes nothing.
ImportPlan PrepareImport(const std::string& source, const VeskState& state);

// Backs the home up (a backup kept until she removes it: the import may be
// what she wants undone), then applies the plan. Returns the files written.
std::vector<std::string> RunImport(const ImportPlan& plan, VeskState& state);

}  // namespace pimvesk
