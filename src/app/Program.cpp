#include "app/Program.h"

#include <sys/stat.h>

#include <QApplication>
#include <cerrno>
#include <memory>

#include "app/RunningInstance.h"
#include "platform/Error.h"
#include "platform/InstanceLock.h"
#include "store/Leftovers.h"
#include "store/Paths.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"
#include "ui/ShutdownSignals.h"
#include "ui/TemperaturePage.h"
#include "ui/memo.h"
#include "ui/veskForm.h"

namespace pimvesk {

namespace {

// How long a second start waits for the running one to answer before it
// shows its box instead.
constexpr int kAnswerPatienceMs = 1000;

// mkdir -p, private to her: the data home holds her health records.
bool MakeDirectories(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
    }
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

// `pimvesk temp` while the window runs: the window, the one writer of her
// files, checks the reading as the command does and records it on the 体温 page.
TempAnswer RecordHandedReading(TForm1& form, const TempRequest& request) {
    TempAnswer answer{false, "ウィンドウで記録できませんでした"};
    Guarded(&form, [&] {
        const TempReading reading = ReadTempRequest(request, form.S.Today);
        if (!reading.problem.isEmpty()) {
            answer.message = reading.problem;
            return;
        }
        const TemperaturePage::Outcome outcome =
            form.TemperatureTab->RecordFromOutside(reading.day, reading.reading);
        answer = {outcome.recorded, outcome.message};
    });
    return answer;
}

int RunPimVesk(const std::string& home) {
    if (!MakeDirectories(home)) {
        ShowErrorBox(nullptr, QString::fromStdString(home) + " を作成できません");
    }
    const InstanceLock lock(home + ".lock");
    if (lock.Result() == InstanceLock::State::kTakenByAnother) {
        const ShowRequest request{qEnvironmentVariable("XDG_ACTIVATION_TOKEN")};
        if (AskRunningInstanceToShow(InstanceSocketPath(home), request, kAnswerPatienceMs)) {
            return 0;
        }
        // The end of the session closes this box too, and the exit stays 0.
        const ShutdownSignals sessionEnd(nullptr);
        CurrentDialogs().ShowMessage(nullptr, "PimVesk はすでに起動しています");
        return 0;
    }
    if (lock.Result() == InstanceLock::State::kUnavailable) {
        // Never unlocked: a second window on the same files would undo this one's saves.
        const ShutdownSignals sessionEnd(nullptr);
        ShowErrorBox(nullptr,
                     QString::fromStdString(CannotLockMessage(home + ".lock", lock.Error())));
        return 1;
    }
    // With the lock held no save of ours is under way: what a killed one left goes.
    RemoveLeftoverTemporaries(DefaultFileSystem(), SettingsPathFor(ProgramPathIn(home)));
    TForm1 form(ProgramPathIn(home));
    TMemoForm memoForm(&form);
    form.AttachMemoForm(&memoForm);
    std::unique_ptr<InstanceServer> server;
    if (lock.Result() == InstanceLock::State::kHeld) {
        server = std::make_unique<InstanceServer>(
            InstanceSocketPath(home),
            [&form, &memoForm](const ShowRequest& request) {
                bool shown = false;
                Guarded(&form, [&] { shown = BringForward(&form, &memoForm, request); });
                return shown;
            },
            [&form](const TempRequest& request) { return RecordHandedReading(form, request); });
    }
    form.show();
    const ShutdownSignals sessionEnd(&form);  // watches a window that is up
    QApplication::exec();
    return 0;
}

}  // namespace pimvesk
