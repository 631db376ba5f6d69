/*
 * Reads a PDF back by running the poppler-utils programs found on PATH and parsing their stdout.
 * Each call searches PATH again. A missing program gives empty output, so the text comes back
 * empty, the font list is empty and the page count is -1.
 */
#include "support/PdfReader.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "support/RunProcess.h"

namespace pimvesk::test {

namespace {

// Unlike the helper in ChildProcess.cpp, an empty PATH entry here gives "/name" rather than a name
// in the current directory.
std::optional<std::string> FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream directories(path != nullptr ? path : "/usr/bin:/bin");
    std::string directory;
    while (std::getline(directories, directory, ':')) {
        const std::string candidate = directory + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::string Run(const std::string& program, std::vector<std::string> arguments) {
    const auto found = FindProgram(program);
    if (!found) {
        return {};
    }
    // The found path becomes argv[0], since RunProcess executes argv[0] as a path. The exit code
    // and stderr are ignored.
    arguments.insert(arguments.begin(), *found);
    return RunProcess(arguments).out;
}

}  // namespace

bool PopplerAvailable() {
    return FindProgram("pdftotext") && FindProgram("pdffonts") && FindProgram("pdfinfo");
}

std::string PdfText(const std::string& path) {
    // "-" makes pdftotext write to stdout, which RunProcess collects.
    return Run("pdftotext", {"-layout", "-enc", "UTF-8", path, "-"});
}

std::string PdfPageText(const std::string& path, int page) {
    const std::string number = std::to_string(page);
    return Run("pdftotext", {"-layout", "-enc", "UTF-8", "-f", number, "-l", number, path, "-"});
}

std::vector<PdfFont> PdfFonts(const std::string& path) {
    // name, type (may hold blanks), encoding, emb, sub, uni, object, ID: the
    // columns stand where the header puts them.
    std::istringstream lines(Run("pdffonts", {path}));
    std::string header;
    std::string rule;
    std::vector<PdfFont> fonts;
    if (!std::getline(lines, header) || !std::getline(lines, rule)) {
        return fonts;
    }
    // The header gives the column where "emb" starts, and each font's yes or no stands in that
    // same column.
    const size_t emb = header.find("emb");
    std::string line;
    while (std::getline(lines, line)) {
        // A row shorter than the emb column is skipped, and so is every row when the header has no
        // emb column.
        if (emb == std::string::npos || line.size() < emb + 3) {
            continue;
        }
        // The name is taken up to the first space.
        fonts.push_back({line.substr(0, line.find(' ')), line.compare(emb, 3, "yes") == 0});
    }
    return fonts;
}

int PdfPageCount(const std::string& path) {
    std::istringstream lines(Run("pdfinfo", {path}));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("Pages:", 0) == 0) {
            // The 6 skips "Pages:", and atoi skips the blanks that come before the number.
            return std::atoi(line.c_str() + 6);
        }
    }
    return -1;
}

}  // namespace pimvesk::test
