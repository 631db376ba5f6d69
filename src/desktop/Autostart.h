#pragma once

#include <string>

namespace pimvesk {

// The reminder's XDG autostart entry, ID-reminder.desktop in the autostart
// folder: it runs `pimvesk remind` at each login while the reminder is on.
std::string ReminderAutostartPath(const std::string& autostartFolder);
std::string ReminderAutostartEntry();

// Writes the entry (UTF-8, mode 0600, whole or not at all); the folder is made
// when missing. Throws Error.
void WriteReminderAutostart(const std::string& autostartFolder);
// Removes the entry; nothing to do when it is not there. Throws Error.
void RemoveReminderAutostart(const std::string& autostartFolder);
// The entry as the option `remind` has it: written when on, removed when
// off. Whatever sets the option (the check box, an import, a restore) applies
// it through here. Throws Error.
void ApplyReminderAutostart(bool remind, const std::string& autostartFolder);

}  // namespace pimvesk
