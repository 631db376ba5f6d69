#include "app/commands/Command.h"

namespace pimvesk {

int RunReportCommand(const CommandContext& /*context*/) {
    PrintError("pimvesk report: まだ使えません");
    return kExitFailed;
}

}  // namespace pimvesk
