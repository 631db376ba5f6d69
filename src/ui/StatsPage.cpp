// The statistics page: her cycle in numbers and a chart, and the sheet for her
// doctor.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

#include "platform/DateTime.h"
#include "platform/Error.h"
#include "report/CycleChart.h"
#include "report/DoctorSheet.h"
#include "report/Fonts.h"
#include "report/SheetPrinter.h"
#include "report/StatsText.h"
#include "store/VeskState.h"
#include "ui/CycleChartView.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"
#include "ui/StatsPage.h"
#include "ui/UiText.h"

namespace pimvesk {

namespace {

constexpr int kRow = 20;

QLabel* TextLabel(const QString& text, QRect place, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// The sheet's file name as the save dialog suggests it, in her home folder.
QString SuggestedSheetName(TDateTime today) {
    const CivilDate civil = CivilFromSerial(WholeDay(today));
    const QString date = QString("%1%2%3")
                             .arg(civil.year)
                             .arg(civil.month, 2, 10, QChar('0'))
                             .arg(civil.day, 2, 10, QChar('0'));
    return QDir::homePath() + "/月経周期の記録_" + date + ".pdf";
}

}  // namespace

StatsPage::StatsPage(VeskState& state, QWidget* parent) : QWidget(parent), S(state) {
    // Two columns of figures: the lengths on the left, the spread, the recent
    // mean and where today stands on the right.
    const std::vector<StatFigure> figures = StatFigures(stats_);
    for (size_t i = 0; i < figures.size(); ++i) {
        const bool left = i < 5;
        const int y = 8 + kRow * static_cast<int>(left ? i : i - 5);
        const int x = left ? 12 : 172;
        const int labelWidth = left ? 68 : 158;
        TextLabel(figures[i].label, {x, y, labelWidth, kRow}, this);
        StatValueLabels[i] = TextLabel({}, {x + labelWidth, y, left ? 78 : 130, kRow}, this);
    }
    CycleDayLabel = TextLabel({}, {172, 8 + 2 * kRow, 296, kRow}, this);
    NextStartLabel = TextLabel({}, {172, 8 + 3 * kRow, 296, kRow}, this);

    StatsChart = new CycleChartView(this);
    StatsChart->setGeometry(8, 112, 462, 174);
    StatsChart->onPaint = [this](QPainter& painter, const QRect& rect) {
        StatsChartPaint(painter, rect);
    };
    StatsMissingLabel = new QLabel(this);
    StatsMissingLabel->setGeometry(StatsChart->geometry());
    StatsMissingLabel->setAlignment(Qt::AlignCenter);
    StatsMissingLabel->setWordWrap(true);
    StatsMissingLabel->setFrameShape(QFrame::StyledPanel);
    StatsMissingLabel->hide();

    TextLabel("カレンダー", {12, 294, 72, 23}, this);
    SheetMonthsUD = new QSpinBox(this);
    SheetMonthsUD->setGeometry(84, 294, 48, 23);
    SheetMonthsUD->setRange(kMinSheetMonths, kMaxSheetMonths);
    SheetMonthsUD->setValue(kDefaultSheetMonths);
    SheetMonthsUD->setAccessibleName("用紙に載せるカレンダーの月数");
    TextLabel("か月分", {136, 294, 60, 23}, this);
    SavePdfButton = new QPushButton("PDFに保存…", this);
    SavePdfButton->setGeometry(256, 293, 104, 25);
    connect(SavePdfButton, &QPushButton::clicked, this,
            [this] { Guarded(this, [this] { SavePdfButtonClick(); }); });
    PrintButton = new QPushButton("印刷…", this);
    PrintButton->setGeometry(366, 293, 104, 25);
    connect(PrintButton, &QPushButton::clicked, this,
            [this] { Guarded(this, [this] { PrintButtonClick(); }); });

    // In the right column's free row, once a sheet is saved.
    SavedPdfLabel = TextLabel({}, {172, 8 + 4 * kRow, 240, kRow}, this);
    SavedPdfLabel->hide();
    OpenPdfButton = new QPushButton("開く", this);
    OpenPdfButton->setGeometry(416, 8 + 4 * kRow, 52, kRow);
    OpenPdfButton->setAccessibleName("保存した PDF を開く");
    OpenPdfButton->hide();
    connect(OpenPdfButton, &QPushButton::clicked, this,
            [this] { Guarded(this, [this] { OpenPdfButtonClick(); }); });
}

void StatsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (stale_) {
        Guarded(this, [this] { ShowFigures(); });
    }
}

void StatsPage::Refresh() {
    // Worked out only for a page she sees: a change made elsewhere (a start
    // added on 詳細, the start-up itself) waits until the page is shown.
    if (!isVisible()) {
        stale_ = true;
        return;
    }
    ShowFigures();
}

void StatsPage::ShowFigures() {
    stale_ = false;
    statsStarts_ = S.Periods;
    if (!std::is_sorted(statsStarts_.begin(), statsStarts_.end())) {
        SortDates(statsStarts_);
    }
    stats_ = ComputeCycleStatistics(statsStarts_, S.AverageDays, S.Today);
    const std::vector<StatFigure> figures = StatFigures(stats_);
    for (size_t i = 0; i < figures.size(); ++i) {
        StatValueLabels[i]->setText(figures[i].value);
    }
    CycleDayLabel->setText(CycleDayText(stats_));
    NextStartLabel->setText(NextStartText(stats_));
    const bool noCycle = stats_.Lengths.empty();
    StatsMissingLabel->setText(MissingCyclesText(statsStarts_.size()));
    StatsMissingLabel->setVisible(noCycle);
    StatsChart->setVisible(!noCycle);
    StatsChart->update();
}

void StatsPage::StatsChartPaint(QPainter& painter, const QRect& rect) {
    // Her colour as it is now: a colour changed on the options page shows at
    // the next paint.
    const ChartInput input =
        ChartOf(stats_, statsStarts_, ToQColor(S.PeriodColor), DesignFont(kPGothic, 11));
    PaintCycleChart(painter, QRectF(rect).adjusted(4, 4, -4, -2), input);
}

void StatsPage::SavePdfButtonClick() {
    const QString path = CurrentDialogs().AskSaveFile(this, "PDFに保存",
                                                      SuggestedSheetName(S.Today), {"PDF (*.pdf)"});
    if (path.isEmpty()) {
        return;
    }
    LoadReport report;
    const SheetData data = CollectSheet(S, SheetMonthsUD->value(), report);
    SaveSheetPdf(data, QFile::encodeName(path).toStdString(), S.IniPath);
    ShowSavedPdf(path);
    if (!report.Empty()) {
        ShowErrorBox(this, "PDF は保存しましたが、読めないメモがありました。\n" +
                               QString::fromUtf8(report.Text().c_str()));
    }
}

void StatsPage::ShowSavedPdf(const QString& path) {
    savedPdf_ = path;
    // Her home folder as "~", the middle left out when it is still too long.
    QString shown = QDir::toNativeSeparators(path);
    const QString home = QDir::homePath();
    if (shown.startsWith(home + '/')) {
        shown = '~' + shown.mid(home.size());
    }
    const QString text = "保存しました: " + shown;
    SavedPdfLabel->setText(
        SavedPdfLabel->fontMetrics().elidedText(text, Qt::ElideMiddle, SavedPdfLabel->width()));
    SavedPdfLabel->setToolTip(path);
    SavedPdfLabel->setAccessibleName("PDF を保存しました: " + path);
    SavedPdfLabel->show();
    OpenPdfButton->show();
}

void StatsPage::OpenPdfButtonClick() {
    if (savedPdf_.isEmpty()) {
        return;
    }
    if (!QFile::exists(savedPdf_)) {
        throw Error(QString("保存した PDF が見つかりません: %1").arg(savedPdf_).toStdString());
    }
    if (!CurrentDialogs().OpenFile(savedPdf_)) {
        throw Error(
            QString("PDF を開くプログラムが見つかりませんでした: %1").arg(savedPdf_).toStdString());
    }
}

void StatsPage::PrintButtonClick() {
    LoadReport report;
    const SheetData data = CollectSheet(S, SheetMonthsUD->value(), report);
    QPrinter printer(QPrinter::HighResolution);
    PrepareSheetPrinter(printer);
    // The painting runs inside the preview's own event loop: nothing may be
    // thrown from there, so a failure is kept and shown once it has closed.
    QString failure;
    CurrentDialogs().PrintWithPreview(this, printer, [&data, &failure](QPrinter& target) {
        try {
            PaintSheet(target, data);
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
    });
    if (!failure.isEmpty()) {
        throw Error(failure.toStdString());
    }
    if (!report.Empty()) {
        ShowErrorBox(this,
                     "読めないメモがありました。\n" + QString::fromUtf8(report.Text().c_str()));
    }
}

}  // namespace pimvesk
