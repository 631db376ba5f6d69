/*
 * Builds, writes and removes the XDG autostart entry that runs `pimvesk remind` at login. The
 * entry's path is the autostart folder plus the application id and "-reminder.desktop". Writing
 * replaces the file atomically. Removing it tolerates a missing file, and ApplyReminderAutostart
 * picks one of the two from the option.
 */
#include "desktop/Autostart.h"

#include <unistd.h>

#include <cerrno>

#include "desktop/AppId.h"
#include "platform/Error.h"
#include "store/FileSystem.h"

namespace pimvesk {

std::string ReminderAutostartPath(const std::string& autostartFolder) {
    // The folder must already end with a separator, as AutostartFolder() returns it.
    return autostartFolder + kAppId + "-reminder.desktop";
}

std::string ReminderAutostartEntry() {
    // The installed program by its name: the entry outlives any one build.
    return std::string(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=PimVesk reminder\n"
               "Name[ja]=PimVesk のお知らせ\n"
               "Comment=Tells you a few days before your next period\n"
               "Comment[ja]=次の生理予定日の数日前に知らせます\n"
               "Exec=pimvesk remind\n"
               "Icon=") +
           kAppId +
           "\n"
           "Terminal=false\n"
           "NoDisplay=true\n"
           "X-GNOME-Autostart-enabled=true\n";
}

void WriteReminderAutostart(const std::string& autostartFolder) {
    ReplaceFileAtomically(DefaultFileSystem(), ReminderAutostartPath(autostartFolder),
                          ReminderAutostartEntry());
}

void RemoveReminderAutostart(const std::string& autostartFolder) {
    const std::string path = ReminderAutostartPath(autostartFolder);
    // ENOENT counts as done, so removing an absent entry succeeds. Any other errno is thrown with
    // the folder's write message.
    if (::unlink(path.c_str()) != 0) {
        const int error = errno;
        if (error != ENOENT) {
            throw Error(CannotWriteMessage(autostartFolder, error));
        }
    }
}

void ApplyReminderAutostart(bool remind, const std::string& autostartFolder) {
    if (remind) {
        WriteReminderAutostart(autostartFolder);
    } else {
        RemoveReminderAutostart(autostartFolder);
    }
}

}  // namespace pimvesk
