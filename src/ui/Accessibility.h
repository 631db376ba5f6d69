#pragma once

namespace pimvesk {

// Lets screen readers see the program's own widgets: the calendar grid as a
// table of named cells, the colour squares and the month arrows as buttons.
// Qt asks for these only while an assistive technology is listening; calling
// this more than once is harmless.
void InstallAccessibility();

}  // namespace pimvesk
