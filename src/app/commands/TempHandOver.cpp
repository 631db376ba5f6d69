// `pimvesk temp` while the window runs: the reading goes to the window.
#include "app/TempRequest.h"
#include "app/commands/Command.h"

namespace pimvesk {

int HandTempToWindow(const std::string& home, const TempRequest& request) {
    (void)home;
    (void)request;
    PrintError(
        "pimvesk temp: PimVesk "
        "のウィンドウが開いています。ウィンドウの「体温」ページで記録してください");
    return kExitFailed;
}

}  // namespace pimvesk
