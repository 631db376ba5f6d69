/*
 * Maps the three designed Japanese face names onto IPA fonts, and builds a font from a face, a
 * pixel height and boldness.
 */
#include "report/Fonts.h"

namespace pimvesk {

void InstallFontSubstitutions() {
    QFont::insertSubstitution(kPGothic, "IPAPGothic");
    QFont::insertSubstitution(kGothic, "IPAGothic");
    QFont::insertSubstitution(kPMincho, "IPAPMincho");
}

QFont DesignFont(const QString& family, int pixelHeight, bool bold) {
    QFont font(family);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

}  // namespace pimvesk
