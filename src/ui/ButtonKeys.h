#pragma once

namespace pimvesk {

// Return and Enter press the push button that has the keyboard's focus, in
// every window of the program, as Space does: outside a dialog Qt's buttons
// take only Space. Installed once for the application; calling it again is
// harmless.
void InstallButtonKeys();

}  // namespace pimvesk
