// Prints the WCAG contrast ratios of the default palette: the calendar's day
// numbers on each kind's background, and the memo category colours (the number
// colour of a day with a memo) on white and on each background.
// contrast_report
#include <cstdio>
#include <string>
#include <vector>

#include "store/VeskState.h"
#include "ui/Contrast.h"

namespace {

using namespace pimvesk;

std::string Hex(TColor color) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF,
                  (color >> 16) & 0xFF);
    return text;
}

// AA asks 4.5 for text of ordinary size and 3 for large text (the day numbers
// are 27 px bold, large text); AAA asks 7 and 4.5.
const char* Grade(double ratio) {
    return ratio >= 7 ? "AAA" : ratio >= 4.5 ? "AA (AAA large)" : ratio >= 3 ? "AA large" : "fails";
}

}  // namespace

int main() {
    VeskState s;
    SetDefaultColors(s);
    const struct {
        const char* name;
        TColor color;
    } backgrounds[] = {{"ordinary day (back)", s.BackColor},
                       {"period day (period)", s.PeriodColor},
                       {"danger/ovulation day (danger)", s.DangerColor},
                       {"white", 0xFFFFFF}};
    struct Text {
        std::string name;
        TColor color;
    };
    std::vector<Text> texts = {{"Mon-Fri number (date)", s.DateColor},
                               {"Saturday number (saturday)", s.SaturdayColor},
                               {"Sunday number (holiday)", s.HolidayColor}};
    for (int k = 0; k < 5; ++k) {
        texts.push_back({"memo category " + std::to_string(k + 1), s.CategoryColors[k]});
    }
    std::printf("%-28s %-8s %-32s %-8s %6s  %s\n", "text", "colour", "background", "colour",
                "ratio", "WCAG 2");
    for (const Text& text : texts) {
        for (const auto& background : backgrounds) {
            const double ratio = ContrastRatio(text.color, background.color);
            std::printf("%-28s %-8s %-32s %-8s %6.2f  %s\n", text.name.c_str(),
                        Hex(text.color).c_str(), background.name, Hex(background.color).c_str(),
                        ratio, Grade(ratio));
        }
    }
    return 0;
}
