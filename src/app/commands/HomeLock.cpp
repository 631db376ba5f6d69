// One rule for every command on her data: it runs only while it holds the
// instance lock, so never beside a window that holds her data in memory, and
// never where no lock can be had (as the window does not).
#include <sys/stat.h>

#include "app/commands/Command.h"
#include "platform/Error.h"
#include "store/HomePrivacy.h"

namespace pimvesk {

std::unique_ptr<InstanceLock> LockHome(const CommandContext& context, HomeUse use) {
    if (use == HomeUse::kWrites) {
        MakeDataHome(context.home);
    }
    return std::make_unique<InstanceLock>(
        context.home + ".lock", use == HomeUse::kWrites ? InstanceLock::Opening::kMakeIfMissing
                                                        : InstanceLock::Opening::kOnlyIfThere);
}

bool MayRun(const InstanceLock& lock) {
    return lock.Result() == InstanceLock::State::kHeld ||
           lock.Result() == InstanceLock::State::kNeverMade;
}

int RefuseWithoutLock(const InstanceLock& lock, const CommandContext& context,
                      const QString& command, const QString& instead) {
    if (lock.Result() == InstanceLock::State::kTakenByAnother) {
        PrintError(
            QString("pimvesk %1: PimVesk のウィンドウが開いています。%2").arg(command, instead));
    } else {
        PrintError(QString("pimvesk %1: ").arg(command) +
                   QString::fromStdString(
                       CannotLockMessage(context.home + ".lock", lock.Error(),
                                         ("pimvesk " + command + " を実行").toStdString())));
    }
    return kExitFailed;
}

void MakeHomeHersAlone(const CommandContext& context, const QString& command) {
    if (const auto changed = MakeHomePrivate(context.home); !changed.empty()) {
        PrintError("pimvesk " + command + ": " +
                   QString::fromStdString(HomeMadePrivateMessage(changed.size())));
    }
}

}  // namespace pimvesk
