#pragma once

#include <string>

namespace pimvesk {

// The program on its data home: creates the home when missing, makes sure no
// other instance runs on it (and refuses to run where no lock can be taken),
// removes the temporary files that killed saves left, builds the two windows
// and runs the event loop until the main window has closed. Needs a
// QApplication. Returns the exit code: 0, or 1 when it could not run.
int RunPimVesk(const std::string& dataHome);

}  // namespace pimvesk
