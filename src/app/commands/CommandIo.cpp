#include <cstdio>

#include "app/commands/Command.h"
#include "platform/Error.h"

namespace pimvesk {

namespace {

// Paths and texts from her files are in what is printed: their control
// characters are shown escaped, never sent to the terminal as they are.
void Print(std::FILE* stream, const QString& text) {
    std::string bytes = ShownOnTerminal(text.toUtf8().toStdString());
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

}  // namespace pimvesk
