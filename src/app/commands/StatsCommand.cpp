// pimvesk stats [--json]: the 統計 page's figures, in Japanese or as one JSON
// object for scripts, read from her data home without changing anything.
#include <QCommandLineParser>
#include <algorithm>

#include "app/commands/Command.h"
#include "exchange/StatsJson.h"
#include "platform/DateTime.h"
#include "report/StatsText.h"
#include "report/TemperatureText.h"
#include "store/BodyStore.h"
#include "store/Paths.h"
#include "store/Settings.h"

namespace pimvesk {

namespace {

const QString kUsage = "pimvesk stats [--json]";

// One "label: value" line per figure. An empty list gives an empty string.
QString FiguresText(const std::vector<StatFigure>& figures) {
    QString text;
    for (const StatFigure& figure : figures) {
        text += figure.label + ": " + figure.value + "\n";
    }
    return text;
}

QString CyclesText(const std::vector<CycleTemperature>& cycles) {
    QString text;
    for (const CycleTemperature& cycle : cycles) {
        // A cycle with no readings and no disturbed days adds nothing, so it gets no heading.
        if (cycle.Readings.empty() && cycle.Disturbed == 0) {
            continue;
        }
        // An empty Length() means the cycle has no end yet, and it is labelled as the current
        // cycle.
        const auto length = cycle.Span.Length();
        text += QString("\n%1 からの周期（%2）\n")
                    .arg(DateText(cycle.Span.Start),
                         length ? QString("%1 日").arg(*length) : QString("今の周期"));
        for (const QString& line : CycleTemperatureLines(cycle)) {
            text += "  " + line + "\n";
        }
    }
    return text;
}

}  // namespace

// Rejects bad options and any positional argument, loads her record, then prints either one JSON
// object or the Japanese text built from the same statistics, cycles and summary.
int RunStatsCommand(const CommandContext& context) {
    QCommandLineParser parser;
    const QCommandLineOption jsonOption("json", "ひとつの JSON にして出します");
    parser.addOption(jsonOption);
    QStringList arguments = context.arguments;
    arguments.removeAt(1);  // the subcommand's name
    if (!parser.parse(arguments)) {
        return WrongUse("pimvesk stats: " + parser.errorText(), kUsage);
    }
    if (!parser.positionalArguments().isEmpty()) {
        return WrongUse(
            "pimvesk stats: 「" + parser.positionalArguments().front() + "」は使えません", kUsage);
    }

    VeskState state;
    LoadReport report;
    if (!LoadHerRecord(context, "stats", state, report)) {
        return kExitFailed;
    }
    // A sorted copy: the statistics see the starts in ascending order while state.Periods stays as
    // loaded.
    std::vector<TDateTime> starts = state.Periods;
    SortDates(starts);
    const CycleStatistics stats = ComputeCycleStatistics(starts, state.AverageDays, state.Today);
    const std::vector<CycleTemperature> cycles = EvaluateHerCycles(state, report);
    const TemperatureSummary summary = SummarizeTemperatures(cycles);
    // Warnings go to the error stream, so with --json the output stays one parseable object.
    for (const std::string& problem : report.Messages()) {
        PrintError("pimvesk stats: 注意: " + QString::fromStdString(problem));
    }

    if (parser.isSet(jsonOption)) {
        PrintOut(QString::fromStdString(StatisticsJson(stats, cycles, summary)));
        return kExitOk;
    }
    QString text = FiguresText(StatFigures(stats));
    text += CycleDayText(stats) + "\n" + NextStartText(stats) + "\n";
    // With no cycle lengths, the text explains why from the number of recorded starts.
    if (stats.Lengths.empty()) {
        text += MissingCyclesText(starts.size()) + "\n";
    }
    text += "\n基礎体温\n" + FiguresText(TemperatureFigures(summary));
    text += CyclesText(cycles);
    PrintOut(text);
    return kExitOk;
}

}  // namespace pimvesk
