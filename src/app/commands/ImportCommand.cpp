#include "app/commands/Command.h"

namespace pimvesk {

int RunImportCommand(const CommandContext& /*context*/) {
    PrintError("pimvesk import: まだ使えません");
    return kExitFailed;
}

}  // namespace pimvesk
