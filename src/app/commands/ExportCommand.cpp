#include "app/commands/Command.h"

namespace pimvesk {

int RunExportCommand(const CommandContext& /*context*/) {
    PrintError("pimvesk export: まだ使えません");
    return kExitFailed;
}

}  // namespace pimvesk
