#include <cstdio>

#include "app/commands/Command.h"

namespace pimvesk {

namespace {

void Print(std::FILE* stream, const QString& text) {
    QByteArray bytes = text.toUtf8();
    if (!bytes.endsWith('\n')) {
        bytes.append('\n');
    }
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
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
