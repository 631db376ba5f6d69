/*
 * Output and setup helpers shared by the subcommands. Both print functions escape control
 * characters, end the text with a newline and flush at once, so lines on stdout and stderr keep
 * their order. LoadHerRecord opens the settings, sets today and loads the settings before it
 * checks whether the file could be read.
 */
#include <sys/stat.h>

#include <cstdio>

#include "app/commands/Command.h"
#include "platform/DateTime.h"
#include "platform/Error.h"
#include "store/Paths.h"
#include "store/Settings.h"

namespace pimvesk {

namespace {

// Paths and texts from her files are in what is printed: their control
// characters are shown escaped, never sent to the terminal as they are.
void Print(std::FILE* stream, const QString& text) {
    std::string bytes = ShownOnTerminal(text.toUtf8().toStdString());
    // An empty text still prints as an empty line.
    if (bytes.empty() || bytes.back() != '\n') {
        bytes += '\n';
    }
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fflush(stream);
}

}  // namespace

void PrintOut(const QString& text) {
    Print(stdout, text);
}

void PrintError(const QString& text) {
    Print(stderr, text);
}

int WrongUse(const QString& problem, const QString& usage) {
    if (!problem.isEmpty()) {
        PrintError(problem);
    }
    PrintError("使い方: " + usage);
    return kExitWrongUse;
}

void MakeDataHome(const std::string& home) {
    // The search starts at 1 so a leading slash does not yield an empty prefix; each parent is
    // made with 0700, and a part that already exists is left as it is.
    for (size_t slash = home.find('/', 1); slash != std::string::npos;
         slash = home.find('/', slash + 1)) {
        ::mkdir(home.substr(0, slash).c_str(), 0700);
    }
    ::mkdir(home.c_str(), 0700);
}

bool LoadHerRecord(const CommandContext& context, const QString& command, VeskState& state,
                   LoadReport& report) {
    OpenDefaultState(state, SettingsPathFor(ProgramPathIn(context.home)));
    state.Today = Today();
    LoadSettings(state, report);
    // Without a read failure, whatever did not load is reported only through `report`, and the
    // command goes on.
    if (const auto failure = state.IniFile->ReadFailure()) {
        PrintError("pimvesk " + command + ": " + QString::fromStdString(*failure));
        return false;
    }
    return true;
}

}  // namespace pimvesk
