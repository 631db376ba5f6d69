#include "app/commands/Command.h"

namespace pimvesk {

int RunRemindCommand(const CommandContext& /*context*/) {
    PrintError("pimvesk remind: まだ使えません");
    return kExitFailed;
}

}  // namespace pimvesk
