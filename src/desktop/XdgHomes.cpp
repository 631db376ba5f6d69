/*
 * Resolves the state and autostart folders from XDG variables. An absolute variable is used as is;
 * otherwise $HOME plus a fallback is used. Trailing slashes are trimmed and exactly one is added.
 */
#include "desktop/XdgHomes.h"

#include <cstdlib>

namespace pimvesk {

namespace {

std::string BaseFolder(const char* variable, const char* home, const char* fallback) {
    std::string base;
    if (variable != nullptr && variable[0] == '/') {
        base = variable;
    } else {
        // With HOME unset this gives "/" plus the fallback, such as "/.config".
        base = std::string(home != nullptr ? home : "") + "/" + fallback;
    }
    // Stops at one character, so "/" stays the root. "/x//" becomes "/x" and then "/x/".
    while (base.size() > 1 && base.back() == '/') {
        base.pop_back();
    }
    return base + "/";
}

}  // namespace

std::string StateHomeFor(const char* xdgStateHome, const char* home) {
    return BaseFolder(xdgStateHome, home, ".local/state") + "pimvesk/";
}

std::string AutostartFolderFor(const char* xdgConfigHome, const char* home) {
    return BaseFolder(xdgConfigHome, home, ".config") + "autostart/";
}

std::string StateHome() {
    return StateHomeFor(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

std::string AutostartFolder() {
    return AutostartFolderFor(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

}  // namespace pimvesk
