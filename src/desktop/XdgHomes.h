#pragma once

#include <string>

namespace pimvesk {

// Where PimVesk keeps what is not her data, by the XDG base directories. An
// unset or relative variable counts as unset; either argument may be null.
// Each result ends with a separator.

// $XDG_STATE_HOME/pimvesk/, else $HOME/.local/state/pimvesk/.
std::string StateHomeFor(const char* xdgStateHome, const char* home);

// $XDG_CONFIG_HOME/autostart/, else $HOME/.config/autostart/.
std::string AutostartFolderFor(const char* xdgConfigHome, const char* home);

// The same, from this process's environment.
std::string StateHome();
std::string AutostartFolder();

}  // namespace pimvesk
