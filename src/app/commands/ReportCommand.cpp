// pimvesk report FILE.pdf [--months N]: the sheet for her doctor, made from her
// data home without a window and without changing any of her files.
#include <QCommandLineParser>
#include <QFile>

#include "app/commands/Command.h"
#include "platform/DateTime.h"
#include "platform/Error.h"
#include "report/DoctorSheet.h"
#include "report/Fonts.h"
#include "store/Paths.h"
#include "store/Settings.h"

namespace pimvesk {

namespace {

// Usage line shown after every wrong-use message and in the help text.
const QString kUsage = "pimvesk report FILE.pdf [--months N]";

}  // namespace

// Flow: parse and check the arguments, take the home for reading, load her record, gather the
// sheet's data, then write the PDF. Each wrong-use exit happens before the home is touched. A load
// or write failure returns kExitFailed, and success prints the path with the counts that went into
// the sheet.
int RunReportCommand(const CommandContext& context) {
    QCommandLineParser parser;
    const QCommandLineOption monthsOption("months", "カレンダーの月数（1〜120、既定は 6）", "N",
                                          QString::number(kDefaultSheetMonths));
    parser.addOption(monthsOption);
    parser.addPositionalArgument("FILE.pdf", "書き出す PDF");
    const QCommandLineOption helpOption({"h", "help"}, "この説明を表示します");
    parser.addOption(helpOption);
    QStringList arguments = context.arguments;
    // QCommandLineParser treats the first element as the program's name, so removing the
    // subcommand leaves the options and FILE.pdf where it expects them.
    arguments.removeAt(1);  // the subcommand's name
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        // When parsing fails without an unknown option, the only remaining cause among these
        // options is --months given with no value after it.
        const QString problem =
            unknown.isEmpty() ? QString("--months の後に月数を指定してください")
                              : QString("「%1」は使えないオプションです").arg(unknown.front());
        return WrongUse("pimvesk report: " + problem, kUsage);
    }
    if (parser.isSet(helpOption)) {
        PrintOut(
            "使い方: " + kUsage +
            "\n  医師に見せる記録（統計、開始日の表、グラフ、基礎体温表、月ごとの"
            "カレンダー）を PDF にします。\n  --months N  カレンダーの月数（1〜120、既定は 6）");
        return kExitOk;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1 || files.front().isEmpty()) {
        return WrongUse("pimvesk report: 書き出す PDF のファイル名をひとつ指定してください",
                        kUsage);
    }
    bool isNumber = false;
    // A non-number such as "six" leaves isNumber false. A number outside the range, such as 0,
    // fails the bounds test. Both give the same message.
    const int months = parser.value(monthsOption).toInt(&isNumber);
    if (!isNumber || months < kMinSheetMonths || months > kMaxSheetMonths) {
        return WrongUse(
            QString("pimvesk report: --months には %1 から %2 までの数を指定してください")
                .arg(kMinSheetMonths)
                .arg(kMaxSheetMonths),
            kUsage);
    }

    // A sheet from the files as last saved would leave out what a window holds.
    const auto lock = LockHome(context, HomeUse::kReads);
    if (!MayRun(*lock)) {
        return RefuseWithoutLock(*lock, context, "report",
                                 "ウィンドウを閉じてから作るか、ウィンドウの「統計」ページから"
                                 "保存してください");
    }
    VeskState state;
    LoadReport report;
    // A false return gives kExitFailed with no further message here.
    if (!LoadHerRecord(context, "report", state, report)) {
        return kExitFailed;
    }
    // Font substitutions are installed before the sheet's data is gathered and the PDF is written.
    InstallFontSubstitutions();
    const SheetData data = CollectSheet(state, months, report);
    // Problems gathered while loading and collecting are only warnings: the PDF is still written.
    for (const std::string& problem : report.Messages()) {
        PrintError("pimvesk report: 注意: " + QString::fromStdString(problem));
    }
    const QString path = files.front();
    try {
        // encodeName converts the path to the local file-name encoding that the std::string API
        // expects.
        SaveSheetPdf(data, QFile::encodeName(path).toStdString(), state.IniPath);
    } catch (const Error& error) {
        PrintError("pimvesk report: " + QString::fromUtf8(error.what()));
        return kExitFailed;
    }
    PrintOut(QString("%1 に保存しました（開始日 %2 件、基礎体温表 %3 周期、カレンダー %4 か月）")
                 .arg(path)
                 .arg(data.starts.size())
                 .arg(data.temperatureCycles.size())
                 .arg(months));
    return kExitOk;
}

}  // namespace pimvesk
