/*
 * Writes her data home to one file whose format follows its extension. The command takes exactly
 * one FILE argument, runs only while it can hold the lock without making the home, then prints any
 * warnings and the path it wrote.
 */
#include <QCommandLineParser>

#include "app/commands/Command.h"
#include "exchange/Export.h"
#include "store/Paths.h"

namespace pimvesk {

int RunExportCommand(const CommandContext& context) {
    const QString usage =
        "pimvesk export FILE   （FILE の拡張子で形式を選びます: .csv、.json、.ics）";
    QCommandLineParser parser;
    parser.addPositionalArgument("FILE", "書き出すファイル");
    QStringList arguments = context.arguments;
    // QCommandLineParser treats the first entry as the program name, so removing the subcommand's
    // name leaves FILE as its only positional argument.
    arguments.removeAt(1);  // the subcommand's name
    if (!parser.parse(arguments)) {
        return WrongUse("pimvesk export: " + parser.errorText(), usage);
    }
    if (parser.positionalArguments().size() != 1) {
        return WrongUse("pimvesk export: 書き出すファイルをひとつ指定してください", usage);
    }
    const std::string path = parser.positionalArguments().front().toLocal8Bit().toStdString();
    // The files as last saved are all of her data only while no window holds
    // changes of its own.
    const auto lock = LockHome(context, HomeUse::kReads);
    // kNeverMade passes as well, so a home where no window has ever run can still be exported.
    if (!MayRun(*lock)) {
        return RefuseWithoutLock(
            *lock, context, "export",
            "ウィンドウを閉じてから書き出すか、ウィンドウの「データ」ページから"
            "書き出してください");
    }
    LoadReport warnings;
    ExportHome(HomeFilesFor(SettingsPathFor(ProgramPathIn(context.home))), path, warnings);
    // Warnings do not stop the export: they go to stderr and the exit code stays 0.
    for (const std::string& warning : warnings.Messages()) {
        PrintError("pimvesk export: 注意: " + QString::fromStdString(warning));
    }
    PrintOut("書き出しました: " + QString::fromLocal8Bit(path.c_str()));
    return kExitOk;
}

}  // namespace pimvesk
