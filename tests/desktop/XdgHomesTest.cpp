/*
 * Checks that StateHomeFor and AutostartFolderFor use the variable only when it is an absolute
 * path, collapsing extra trailing slashes. In every other case they fall back under the home, and
 * with no home the fallback starts at the root.
 */
#include "desktop/XdgHomes.h"

#include <gtest/gtest.h>

namespace pimvesk {
namespace {

TEST(XdgHomes, TheVariableWhenAbsoluteElseTheHomeFallback) {
    struct Case {
        const char* variable;
        const char* home;
        const char* state;
        const char* autostart;
    };
    const Case cases[] = {
        {"/x/state", "/home/a", "/x/state/pimvesk/", "/x/state/autostart/"},
        {"/x/state//", "/home/a", "/x/state/pimvesk/", "/x/state/autostart/"},
        {nullptr, "/home/a", "/home/a/.local/state/pimvesk/", "/home/a/.config/autostart/"},
        {"", "/home/a", "/home/a/.local/state/pimvesk/", "/home/a/.config/autostart/"},
        {"relative/dir", "/home/a", "/home/a/.local/state/pimvesk/", "/home/a/.config/autostart/"},
        {nullptr, nullptr, "/.local/state/pimvesk/", "/.config/autostart/"},
    };
    for (const Case& c : cases) {
        // A null char pointer cannot be streamed, so an unset variable is labelled "(unset)" in
        // the failure message.
        const std::string what = std::string(c.variable ? c.variable : "(unset)");
        EXPECT_EQ(StateHomeFor(c.variable, c.home), c.state) << what;
        EXPECT_EQ(AutostartFolderFor(c.variable, c.home), c.autostart) << what;
    }
}

}  // namespace
}  // namespace pimvesk
