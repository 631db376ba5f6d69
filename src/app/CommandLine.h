#pragma once

#include <optional>

namespace pimvesk {

// The subcommands (export, import, report, remind, stats, temp), --help and --version: they
// work on the window's data home and need no display. Returns the exit code
// when the arguments ask for one of them; nothing when the window is to start.
std::optional<int> RunCommandLine(int argc, char** argv);

// After QApplication has taken its own options: the window starts only when
// nothing else is left. Prints the usage to stderr and returns 2 otherwise.
std::optional<int> RefuseLeftoverArguments(int argc, char** argv);

}  // namespace pimvesk
