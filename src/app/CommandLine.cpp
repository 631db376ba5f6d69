/*
 * Dispatches the program's command line. Help and version are printed, and a known subcommand runs
 * under its own QCoreApplication, or under a QGuiApplication on the offscreen platform. A bare
 * word that names no subcommand is refused with the usage text. An option starting with '-' yields
 * no result, so the caller goes on, and RefuseLeftoverArguments later refuses whatever arguments
 * are still left.
 */
#include "app/CommandLine.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>

#include "app/commands/Command.h"
#include "store/Paths.h"

namespace pimvesk {

namespace {

// What a subcommand needs of Qt: the core alone, or painting (fonts and PDF
// output, on the offscreen platform so that no display is needed).
enum class Needs { kCore, kPainting };

// One row per subcommand: the name is matched exactly against argv[1], usage and summary feed the
// help text, and needs picks which Qt application is built before run is called.
struct Subcommand {
    const char* name;
    const char* usage;
    const char* summary;
    Needs needs;
    int (*run)(const CommandContext&);
};

// The help text lists these rows in this order; names must stay unique, as FindSubcommand returns
// the first exact match.
constexpr Subcommand kSubcommands[] = {
    {"export", "pimvesk export FILE", "データを FILE に書き出します（.csv、.json、.ics）",
     Needs::kCore, &RunExportCommand},
    {"import", "pimvesk import PATH [--yes]", "PATH のファイルかフォルダーから読み込みます",
     Needs::kCore, &RunImportCommand},
    {"report", "pimvesk report FILE.pdf [--months N]", "医師に見せる記録を PDF にします",
     Needs::kPainting, &RunReportCommand},
    {"remind", "pimvesk remind", "生理予定日が近ければデスクトップに知らせます", Needs::kCore,
     &RunRemindCommand},
    {"stats", "pimvesk stats [--json]", "周期と基礎体温の統計を表示します", Needs::kCore,
     &RunStatsCommand},
    {"temp", "pimvesk temp 36.42 [--date YYYY-MM-DD] [--exclude REASON]", "基礎体温を記録します",
     Needs::kCore, &RunTempCommand},
};

const char* const kVersion = "1.0";

QString Usage() {
    QString text = "使い方:\n  pimvesk                  カレンダーのウィンドウを開きます\n";
    for (const Subcommand& command : kSubcommands) {
        text += QString("  %1\n      %2\n").arg(command.usage, command.summary);
    }
    text += "  pimvesk --help           この説明を表示します\n";
    text += "  pimvesk --version        バージョンを表示します\n";
    return text;
}

const Subcommand* FindSubcommand(const char* name) {
    for (const Subcommand& command : kSubcommands) {
        if (std::strcmp(command.name, name) == 0) {
            return &command;
        }
    }
    return nullptr;
}

bool IsOneOf(const char* argument, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (std::strcmp(argument, name) == 0) {
            return true;
        }
    }
    return false;
}

int RunSubcommand(const Subcommand& command, int argc, char** argv) {
    std::unique_ptr<QCoreApplication> app;
    if (command.needs == Needs::kPainting) {
        // Set before the QGuiApplication is constructed, because the platform is chosen at
        // construction.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName("PimVesk");
    QCoreApplication::setApplicationVersion(kVersion);
    CommandContext context;
    // Either variable may be unset, so DataHomeFor can receive a null pointer for each.
    context.home = DataHomeFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    // All of argv is kept, so arguments[0] is the program and arguments[1] the subcommand's own
    // name.
    for (int i = 0; i < argc; ++i) {
        context.arguments << QString::fromLocal8Bit(argv[i]);
    }
    try {
        return command.run(context);
    } catch (const std::exception& error) {
        PrintError(QString("pimvesk %1: %2").arg(command.name, QString::fromUtf8(error.what())));
        return kExitFailed;
    }
}

}  // namespace

std::optional<int> RunCommandLine(int argc, char** argv) {
    // With no argument at all there is nothing to dispatch, and the caller opens the window.
    if (argc < 2) {
        return std::nullopt;
    }
    const char* first = argv[1];
    if (IsOneOf(first, {"--help", "-h", "help"})) {
        PrintOut(Usage());
        return kExitOk;
    }
    if (IsOneOf(first, {"--version", "-v"})) {
        PrintOut(QString("pimvesk %1").arg(kVersion));
        return kExitOk;
    }
    if (const Subcommand* command = FindSubcommand(first)) {
        return RunSubcommand(*command, argc, argv);
    }
    // A misspelt word such as "exprot" ends here with kExitWrongUse, while "-style" goes on to Qt.
    if (first[0] != '-') {
        PrintError(QString("pimvesk: 「%1」というコマンドはありません")
                       .arg(QString::fromLocal8Bit(first)));
        PrintError(Usage());
        return kExitWrongUse;
    }
    // An option: Qt's own (-platform, -style, ...) are taken by QApplication;
    // whatever is left is refused once it has looked.
    return std::nullopt;
}

std::optional<int> RefuseLeftoverArguments(int argc, char** argv) {
    // With only the program name left, nothing is refused.
    if (argc < 2) {
        return std::nullopt;
    }
    PrintError(
        QString("pimvesk: 「%1」は使えないオプションです").arg(QString::fromLocal8Bit(argv[1])));
    PrintError(Usage());
    return kExitWrongUse;
}

}  // namespace pimvesk
