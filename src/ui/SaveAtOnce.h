#pragma once

class QWidget;

namespace pimvesk {

struct VeskState;

// Writes the settings file the moment she confirms a change of her starts or
// her options, through the same whole-file save as the close, so that a crash
// loses nothing. A save that fails is shown; the change stays in the window
// and the close tries again. Whether the save landed.
bool SaveSettingsAtOnce(QWidget* parent, VeskState& state);

}  // namespace pimvesk
