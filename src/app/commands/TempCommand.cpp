// pimvesk temp 36.42 [--date YYYY-MM-DD] [--exclude REASON]: records a basal
// temperature from a terminal, at once, in her data home.
#include <QCommandLineParser>

#include "app/TempRequest.h"
#include "app/commands/Command.h"
#include "platform/DateTime.h"
#include "platform/InstanceLock.h"
#include "report/TemperatureText.h"
#include "store/BodyStore.h"
#include "store/Paths.h"

namespace pimvesk {

namespace {

const QString kUsage = "pimvesk temp 36.42 [--date YYYY-MM-DD] [--exclude REASON]";

// Builds "code（label）" for each of the five reasons, joined by "、" with no separator before the
// first. For two reasons A and B this gives "A（a）、B（b）".
QString ReasonsText() {
    QString text;
    for (Disturbance reason : {Disturbance::kFever, Disturbance::kShortSleep, Disturbance::kAlcohol,
                               Disturbance::kTimeShift, Disturbance::kOther}) {
        const std::string_view code = DisturbanceCode(reason);
        const std::string_view label = DisturbanceLabel(reason);
        text += QString("%1%2（%3）")
                    .arg(text.isEmpty() ? "" : "、")
                    .arg(QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size())))
                    .arg(QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size())));
    }
    return text;
}

}  // namespace

// The temperature is checked before any lock is taken. Then either the running window records it
// over the socket, or this process records it itself while holding the home for writing.
int RunTempCommand(const CommandContext& context) {
    QCommandLineParser parser;
    parser.addPositionalArgument("TEMPERATURE", "体温（36.42、36,42、3642）");
    const QCommandLineOption dateOption("date", "記録する日（既定は今日）", "YYYY-MM-DD");
    const QCommandLineOption excludeOption("exclude", "判定に使わない理由", "REASON");
    const QCommandLineOption helpOption({"h", "help"}, "この説明を表示します");
    parser.addOption(dateOption);
    parser.addOption(excludeOption);
    parser.addOption(helpOption);
    QStringList arguments = context.arguments;
    arguments.removeAt(1);  // the subcommand's name
    if (!parser.parse(arguments)) {
        return WrongUse("pimvesk temp: " + parser.errorText(), kUsage);
    }
    if (parser.isSet(helpOption)) {
        PrintOut("使い方: " + kUsage +
                 "\n  基礎体温を記録します（34.00〜42.00 ℃）。\n"
                 "  --date YYYY-MM-DD  記録する日（既定は今日）\n"
                 "  --exclude REASON   判定に使わない記録にします。REASON は " +
                 ReasonsText());
        return kExitOk;
    }
    if (parser.positionalArguments().size() != 1) {
        return WrongUse("pimvesk temp: 体温をひとつ指定してください", kUsage);
    }

    // An unset option becomes an empty QString, so ReadTempRequest can tell "not given" from a
    // given value.
    const TempRequest request{
        parser.positionalArguments().front(),
        parser.isSet(dateOption) ? parser.value(dateOption) : QString(),
        parser.isSet(excludeOption) ? parser.value(excludeOption) : QString()};
    // A bad temperature, date or reason fails here, before the home is locked or opened.
    const TempReading reading = ReadTempRequest(request, Today());
    if (!reading.problem.isEmpty()) {
        PrintError("pimvesk temp: " + reading.problem);
        return kExitFailed;
    }

    // While the window runs, it is the one writer of her files: the reading
    // goes to it. Otherwise the command writes, as every writing command does,
    // only while it holds the lock.
    const auto lock = LockHome(context, HomeUse::kWrites);
    // The window holds the lock, so it records the reading, and the exit code comes from the
    // hand-over.
    if (lock->Result() == InstanceLock::State::kTakenByAnother) {
        return HandTempToWindow(context.home, request);
    }
    if (!MayRun(*lock)) {
        return RefuseWithoutLock(*lock, context, "temp", QString());
    }
    MakeHomeHersAlone(context, "temp");

    VeskState state;
    OpenDefaultState(state, SettingsPathFor(ProgramPathIn(context.home)));
    LoadReport report;
    // RecordReading returns what the day held before, so RecordedText can report what the new
    // reading replaced.
    const auto before = RecordReading(state, reading.day, reading.reading, report);
    for (const std::string& problem : report.Messages()) {
        PrintError("pimvesk temp: 注意: " + QString::fromStdString(problem));
    }
    PrintOut(RecordedText(reading.day, reading.reading, before));
    return kExitOk;
}

}  // namespace pimvesk
