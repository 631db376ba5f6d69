#include <unistd.h>

#include <QCommandLineParser>
#include <cstdio>
#include <iostream>
#include <string>

#include "app/commands/Command.h"
#include "desktop/Autostart.h"
#include "desktop/XdgHomes.h"
#include "exchange/Import.h"
#include "platform/Error.h"
#include "store/Paths.h"
#include "store/Settings.h"

namespace pimvesk {

namespace {

// Asks on the terminal; false for anything but yes, and without a terminal.
bool AskYes() {
    if (::isatty(STDIN_FILENO) == 0) {
        return false;
    }
    std::fputs("読み込みますか？ [y/N] ", stdout);
    std::fflush(stdout);
    std::string answer;
    if (!std::getline(std::cin, answer)) {
        return false;
    }
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "はい";
}

}  // namespace

int RunImportCommand(const CommandContext& context) {
    const QString usage = "pimvesk import PATH [--yes]";
    QCommandLineParser parser;
    parser.addPositionalArgument("PATH", "読み込むファイルかフォルダー");
    const QCommandLineOption yes(QStringList{"y", "yes"}, "確かめずに読み込みます");
    parser.addOption(yes);
    QStringList arguments = context.arguments;
    arguments.removeAt(1);  // the subcommand's name
    if (!parser.parse(arguments)) {
        return WrongUse("pimvesk import: " + parser.errorText(), usage);
    }
    if (parser.positionalArguments().size() != 1) {
        return WrongUse("pimvesk import: 読み込むファイルかフォルダーをひとつ指定してください",
                        usage);
    }
    const std::string source = parser.positionalArguments().front().toLocal8Bit().toStdString();

    // The window holds her data in memory and writes it at close: an import
    // now would be overwritten, so it waits until the window is closed.
    const auto lock = LockHome(context, HomeUse::kWrites);
    if (!MayRun(*lock)) {
        return RefuseWithoutLock(
            *lock, context, "import",
            "ウィンドウを閉じてから読み込むか、ウィンドウの「データ」ページから読み込んでください");
    }
    // A home copied in with other users' permissions is made hers alone
    // before anything is written there.
    MakeHomeHersAlone(context, "import");

    VeskState state;
    OpenDefaultState(state, SettingsPathFor(ProgramPathIn(context.home)));
    if (auto failure = state.IniFile->ReadFailure()) {
        throw Error(*failure + "（読めない設定ファイルには書き込みません）");
    }
    LoadReport report;
    LoadSettings(state, report);
    for (const std::string& problem : report.Messages()) {
        PrintError("pimvesk import: 注意: " + QString::fromStdString(problem));
    }

    const ImportPlan plan = PrepareImport(source, state);
    PrintOut(QString::fromStdString(ImportSummary(plan)));
    if (plan.ChangesNothing()) {
        return kExitOk;
    }
    if (!parser.isSet(yes) && !AskYes()) {
        PrintError(::isatty(STDIN_FILENO) == 0
                       ? "pimvesk import: 確かめる端末がないため読み込みません（--yes "
                         "で確かめずに読み込みます）"
                       : "pimvesk import: 読み込みを取り消しました");
        return kExitFailed;
    }
    const std::vector<std::string> written = RunImport(plan, state);
    PrintOut("読み込みました（書き込んだファイル " + QString::number(written.size()) + " 個）");
    if (plan.Settings) {
        // The reminder's option came with the settings: it applies as if she
        // had set it on the データ page. Her data is in; only this is missing.
        try {
            ApplyReminderAutostart(state.Extra.Remind, AutostartFolder());
        } catch (const Error& error) {
            PrintError("pimvesk import: 注意: " + QString::fromUtf8(error.what()));
        }
    }
    return kExitOk;
}

}  // namespace pimvesk
