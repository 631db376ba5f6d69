#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pimvesk::test {

// A PDF read back with poppler-utils, as a reader of the file would see it.
struct PdfFont {
    std::string name;
    bool embedded = false;
};

// Whether pdftotext, pdffonts and pdfinfo are on the PATH; when not, a test
// that needs them skips with this reason.
bool PopplerAvailable();
inline const char* const kNoPoppler = "poppler-utils (pdftotext, pdffonts, pdfinfo) not installed";

// The text of every page, in reading layout; pages separated by form feeds.
std::string PdfText(const std::string& path);
// The text of one page (counting from 1).
std::string PdfPageText(const std::string& path, int page);
std::vector<PdfFont> PdfFonts(const std::string& path);
// -1 when pdfinfo cannot read the file.
int PdfPageCount(const std::string& path);

}  // namespace pimvesk::test
