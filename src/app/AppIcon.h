#pragma once

#include <QIcon>

namespace pimvesk {

// The menu's icon, rendered from the same drawing at build time and built into
// the program, so that the window shows it also where PimVesk is not installed.
QIcon ApplicationIcon();

// Names the program to the desktop by its application id and gives its
// windows the icon. Needs the QApplication.
void PresentToDesktop();

}  // namespace pimvesk
