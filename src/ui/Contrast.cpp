/*
 * Computes the WCAG 2 relative luminance of a packed colour and the contrast ratio of two such
 * colours.
 */
#include "ui/Contrast.h"

#include <algorithm>
#include <cmath>

namespace pimvesk {

namespace {

double Linear(int channel) {
    const double c = channel / 255.0;
    // Undoes the sRGB curve, which is straight at or below 0.04045; channel 255 gives (1 + 0.055)
    // / 1.055 = 1, raised to 2.4 still 1.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(TColor color) {
    // TColor is 0x00BBGGRR.
    const int red = color & 0xFF;
    const int green = (color >> 8) & 0xFF;
    const int blue = (color >> 16) & 0xFF;
    return 0.2126 * Linear(red) + 0.7152 * Linear(green) + 0.0722 * Linear(blue);
}

double ContrastRatio(TColor a, TColor b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace pimvesk
