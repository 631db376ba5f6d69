#pragma once

#include "store/VeskState.h"

namespace pimvesk {

// WCAG 2 relative luminance of a colour (0 black .. 1 white), from its sRGB
// components.
double RelativeLuminance(TColor color);

// WCAG 2 contrast ratio of two colours, 1 (none) to 21 (black on white), the
// same whichever is the text.
double ContrastRatio(TColor a, TColor b);

}  // namespace pimvesk
