#pragma once

#include <string>

#include "app/RunningInstance.h"

namespace pimvesk {

class TForm1;

// The program on its data home: creates the home when missing, makes sure no
// other instance runs on it (and refuses to run where no lock can be taken),
// removes the temporary files that killed saves left, builds the two windows
// and runs the event loop until the main window has closed. Needs a
// QApplication. Returns the exit code: 0, or 1 when it could not run.
int RunPimVesk(const std::string& dataHome);

// A reading that `pimvesk temp` handed to the running window: checked as the
// command checks it, recorded and shown on the 体温 page; what it did, in words.
TempAnswer RecordHandedReading(TForm1& form, const TempRequest& request);

}  // namespace pimvesk
