// `pimvesk temp` while the window runs: the window is the one writer of her
// files, so the reading goes to it over the instance socket, and what the
// window did is printed.
#include "app/RunningInstance.h"
#include "app/TempRequest.h"
#include "app/commands/Command.h"

namespace pimvesk {

namespace {

// The window may be busy painting or saving: a few seconds, not forever.
constexpr int kAnswerPatienceMs = 5000;

}  // namespace

int HandTempToWindow(const std::string& home, const TempRequest& request) {
    const std::optional<TempAnswer> answer =
        AskRunningInstanceToRecord(InstanceSocketPath(home), request, kAnswerPatienceMs);
    if (!answer) {
        PrintError(
            "pimvesk temp: PimVesk のウィンドウが答えませんでした。記録されたかどうかは、"
            "ウィンドウの「体温」ページで確かめてください");
        return kExitFailed;
    }
    if (!answer->recorded) {
        PrintError("pimvesk temp: " + answer->message);
        return kExitFailed;
    }
    PrintOut(answer->message + "（開いているウィンドウで記録しました）");
    return kExitOk;
}

}  // namespace pimvesk
