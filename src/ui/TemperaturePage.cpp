// The 体温 page: a temperature typed and recorded in seconds, the day's signs
// beside it, and the chart of the cycle with the facts of its evaluation.
#include "ui/TemperaturePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>

#include "platform/Error.h"
#include "report/StatsText.h"
#include "report/TemperatureChart.h"
#include "report/TemperatureText.h"
#include "store/BodyStore.h"
#include "ui/Dialogs.h"
#include "ui/Fonts.h"
#include "ui/Guard.h"
#include "ui/PageHost.h"
#include "ui/TemperatureChartView.h"

namespace pimvesk {

namespace {

// A screen reader says a box by its text: the empty choice says so too.
const QString kNotRecorded = QStringLiteral("未記録");

// The length is passed explicitly, so the view does not need to end in a null byte.
QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A control's caption, which a screen reader gives as the control's label.
QLabel* Caption(const char* text, QRect place, QWidget* parent, QWidget* control = nullptr) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    // With no control, as for the ℃ caption, the label has no buddy and is plain text.
    label->setBuddy(control);
    return label;
}

// A sign's control: "—" for not recorded, then each value by its label.
template <typename Enum, typename Label>
QComboBox* SignBox(std::initializer_list<Enum> values, Label label, const char* name, QRect place,
                   QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setGeometry(place);
    // Index 0 has no data and stands for not recorded; every later item carries its enum value as
    // int data, which SignOf and ShowSign depend on.
    box->addItem(kNotRecorded);
    for (Enum value : values) {
        box->addItem(Text(label(value)), static_cast<int>(value));
    }
    box->setAccessibleName(name);
    return box;
}

template <typename Enum>
std::optional<Enum> SignOf(const QComboBox* box) {
    // Index 0, or -1 for a box with no current item, means no value; otherwise the item's int data
    // is cast back to the enum.
    if (box->currentIndex() <= 0) {
        return std::nullopt;
    }
    return static_cast<Enum>(box->currentData().toInt());
}

template <typename Enum>
void ShowSign(QComboBox* box, const std::optional<Enum>& value) {
    const QSignalBlocker quiet(box);
    // Signals are blocked so that setting the box from the record emits nothing; a value missing
    // from the box makes findData return -1, which leaves no item current.
    box->setCurrentIndex(value ? box->findData(static_cast<int>(*value)) : 0);
}

QString WeekdayOf(int32_t day) {
    static const char* const kDays[] = {"日", "月", "火", "水", "木", "金", "土"};
    // The table starts at 日 and is indexed by DayOfWeek minus 1, so DayOfWeek must give 1 for
    // Sunday through 7 for Saturday; any other value reads outside the table.
    return kDays[DayOfWeek(static_cast<TDateTime>(day)) - 1];
}

}  // namespace

TemperaturePage::TemperaturePage(VeskState& state, PageHost& host, QWidget* parent)
    : QWidget(parent), S(state), host_(host) {
    // Widgets are created row by row in this order, and Qt's default Tab order follows creation,
    // so Tab runs from the day and the reading through the signs to the chart.
    BuildEntryRow();
    BuildSignRows();
    BuildChartRows();
    // Page Up and Page Down move the day wherever she is on the page.
    const auto dayKey = [this](QKeySequence key, int step) {
        auto* shortcut = new QShortcut(key, this);
        // With this context the keys work while focus is on any child of the page, and not while
        // another page is current.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this,
                [this, step] { Guarded(this, [this, step] { MoveDay(step); }); });
    };
    dayKey(QKeySequence(Qt::Key_PageUp), -1);
    dayKey(QKeySequence(Qt::Key_PageDown), 1);
}

QToolButton* TemperaturePage::StepButton(const char* text, const char* name, QRect place, int step,
                                         void (TemperaturePage::*move)(int)) {
    auto* button = new QToolButton(this);
    button->setText(text);
    button->setAccessibleName(name);
    button->setGeometry(place);
    // One helper serves both the day and the cycle buttons: the member pointer chooses MoveDay or
    // MoveCycle, and each click runs it through Guarded.
    connect(button, &QToolButton::clicked, this,
            [this, step, move] { Guarded(this, [this, step, move] { (this->*move)(step); }); });
    return button;
}

// The page at its designed 482 × 356, in three rows of controls, each with
// room to its right for the wider frames and margins of other styles: the
// day and the reading; whether the reading counts and the first signs; the
// other signs. Then what the last action did, the chart, and its facts.
void TemperaturePage::BuildEntryRow() {
    const auto arrow = [this](const char* text, const char* name, QRect place, int step) {
        return StepButton(text, name, place, step, &TemperaturePage::MoveDay);
    };
    PrevDayButton = arrow("◀", "前の日", {6, 4, 24, 24}, -1);
    DayLabel = new QLabel(this);
    DayLabel->setGeometry(30, 4, 120, 24);
    DayLabel->setAlignment(Qt::AlignCenter);
    NextDayButton = arrow("▶", "次の日", {150, 4, 24, 24}, 1);

    // The field is created before its caption, so Caption can make it the label's buddy.
    TemperatureEdit = new QLineEdit(this);
    Caption("体温", {180, 4, 30, 24}, this, TemperatureEdit);
    TemperatureEdit->setGeometry(212, 4, 58, 24);
    TemperatureEdit->setPlaceholderText("36.42");
    TemperatureEdit->setAccessibleName("体温（℃）");
    TemperatureEdit->setMaxLength(16);
    // Only Enter records the reading; leaving the field with a new number records nothing.
    connect(TemperatureEdit, &QLineEdit::returnPressed, this,
            [this] { Guarded(this, [this] { TemperatureEntered(); }); });
    Caption("℃", {272, 4, 16, 24}, this);
    TimeEdit = new QLineEdit(this);
    Caption("時刻", {304, 4, 30, 24}, this, TimeEdit);
    TimeEdit->setGeometry(336, 4, 50, 24);
    TimeEdit->setPlaceholderText("06:45");
    TimeEdit->setAccessibleName("測った時刻");
    TimeEdit->setMaxLength(5);
    // editingFinished comes on Enter and on losing focus even when nothing was typed; the modified
    // flag limits recording to a real change, and clearing it keeps Enter followed by a focus
    // change from recording twice.
    connect(TimeEdit, &QLineEdit::editingFinished, this, [this] {
        if (TimeEdit->isModified()) {
            TimeEdit->setModified(false);
            Guarded(this, [this] { ReadingDetailChanged(); });
        }
    });
    DisturbedBox = new QComboBox(this);
    DisturbedBox->setGeometry(6, 30, 134, 22);
    // Unlike the sign boxes there is no not-recorded item: index 0 carries Disturbance::kNone, so
    // currentData always casts to a Disturbance.
    DisturbedBox->addItem("判定に使う", static_cast<int>(Disturbance::kNone));
    for (Disturbance reason : {Disturbance::kFever, Disturbance::kShortSleep, Disturbance::kAlcohol,
                               Disturbance::kTimeShift, Disturbance::kOther}) {
        DisturbedBox->addItem(Text(DisturbanceLabel(reason)), static_cast<int>(reason));
    }
    DisturbedBox->setAccessibleName("判定に使わない理由");
    // activated comes only from her choice, not from setCurrentIndex in ShowDay, so showing a day
    // never records it again.
    connect(DisturbedBox, &QComboBox::activated, this,
            [this] { Guarded(this, [this] { ReadingDetailChanged(); }); });
}

void TemperaturePage::BuildSignRows() {
    using enum Bleeding;
    // using enum lets kNone and the others name Bleeding's values here; the other boxes qualify
    // their values because Mucus has a kNone of its own.
    BleedingBox = SignBox({kNone, kLight, kNormal, kHeavy, kIrregular}, BleedingLabel, "出血",
                          {180, 30, 88, 22}, this);
    Caption("出血", {150, 30, 30, 22}, this, BleedingBox);
    MucusBox = SignBox({Mucus::kNone, Mucus::kLittle, Mucus::kMuch, Mucus::kStretchy}, MucusLabel,
                       "おりもの", {338, 30, 76, 22}, this);
    Caption("おりもの", {280, 30, 58, 22}, this, MucusBox);
    SexBox = SignBox({Intercourse::kNo, Intercourse::kYes}, IntercourseLabel, "性交",
                     {36, 54, 72, 22}, this);
    Caption("性交", {6, 54, 30, 22}, this, SexBox);
    LhBox = SignBox({OvulationTest::kNotTaken, OvulationTest::kNegative, OvulationTest::kPositive},
                    OvulationTestLabel, "排卵検査薬", {198, 54, 72, 22}, this);
    Caption("排卵検査薬", {122, 54, 76, 22}, this, LhBox);
    MedicineCheck = new QCheckBox("服薬", this);
    MedicineCheck->setGeometry(280, 54, 56, 22);
    ClinicCheck = new QCheckBox("通院", this);
    ClinicCheck->setGeometry(340, 54, 60, 22);
    // activated and clicked come only from her actions; the setChecked calls in ShowDay emit
    // neither, so the check boxes need no signal blocker.
    for (QComboBox* box : {BleedingBox, MucusBox, SexBox, LhBox}) {
        connect(box, &QComboBox::activated, this,
                [this] { Guarded(this, [this] { SignChanged(); }); });
    }
    for (QCheckBox* check : {MedicineCheck, ClinicCheck}) {
        connect(check, &QCheckBox::clicked, this,
                [this] { Guarded(this, [this] { SignChanged(); }); });
    }
    // A row of its own: the longest message (a corrected reading that does not
    // count) takes two lines.
    StatusLabel = new QLabel(this);
    StatusLabel->setGeometry(6, 78, 468, 26);
    StatusLabel->setFont(DesignFont(kPGothic, 11));
    StatusLabel->setWordWrap(true);
    StatusLabel->setAccessibleName("記録の結果");
}

void TemperaturePage::BuildChartRows() {
    Chart = new TemperatureChartView(this);
    Chart->setGeometry(6, 106, 468, 180);
    Chart->setFont(DesignFont(kPGothic, 10));  // its texts scale with the page
    Chart->onMoveCycle = [this](int step) { Guarded(this, [this, step] { MoveCycle(step); }); };
    Chart->onPaint = [this](QPainter& painter, const QRect& rect) {
        // ChartInput is rebuilt at each paint, so the chart always follows the current day_,
        // shownSpan_ and shownCycle_; the drawing area comes from ChartArea rather than from rect.
        PaintTemperatureChart(painter, ChartArea(), ChartInput());
        if (Chart->hasFocus()) {
            painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
            // A rectangle drawn with a pen covers one pixel more than its size, so it is shrunk by
            // one to keep the right and bottom edges inside the widget.
            painter.drawRect(QRect(rect).adjusted(0, 0, -1, -1));
        }
    };
    const auto cycleButton = [this](const char* text, const char* name, QRect place, int step) {
        return StepButton(text, name, place, step, &TemperaturePage::MoveCycle);
    };
    PrevCycleButton = cycleButton("←", "前の周期", {6, 290, 24, 32}, -1);
    FactsLabel = new QLabel(this);
    FactsLabel->setGeometry(34, 288, 412, 36);
    FactsLabel->setFont(DesignFont(kPGothic, 11));
    FactsLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FactsLabel->setAccessibleName("この周期の体温のようす");
    NextCycleButton = cycleButton("→", "次の周期", {450, 290, 24, 32}, 1);
}

int32_t TemperaturePage::TodayNumber() const {
    // S.Today is read at each call, so a new day reached at midnight changes the limit at once.
    return static_cast<int32_t>(WholeDay(S.Today));
}

QRectF TemperaturePage::ChartArea() const {
    // Painting and ChartLayout both use this inset, so the layout's positions match what is on the
    // screen.
    return QRectF(Chart->rect()).adjusted(3, 3, -3, -2);
}

TemperatureChartLayout TemperaturePage::ChartLayout() const {
    // A painter on an off-screen image of the chart's size gives the same font metrics as
    // painting, so the layout is worked out without drawing to the widget.
    QImage scratch(Chart->size(), QImage::Format_ARGB32);
    QPainter painter(&scratch);
    return LayOutTemperatureChart(painter, ChartArea(), ChartInput());
}

TemperatureChartInput TemperaturePage::ChartInput() const {
    TemperatureChartInput input;
    if (shownSpan_) {
        input.span = spans_[*shownSpan_];
    } else {
        // Before her first start: the four weeks up to the day, no cycle.
        input.span = {day_ - 27, day_, false};
        input.isCycle = false;
    }
    // The evaluation is the one ShowChart last made; days points into S.Body.Days, not a copy.
    input.evaluation = shownCycle_;
    input.days = &S.Body.Days;
    input.markedDay = day_;
    input.font = Chart->font();
    return input;
}

void TemperaturePage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first showing moves to today; later showings keep the day she was on.
    if (!opened_) {
        opened_ = true;
        day_ = TodayNumber();
    }
    // Her starts may have changed on another page, and today with midnight.
    Guarded(this, [this] { ShowDay(); });
    TemperatureEdit->setFocus();
    TemperatureEdit->selectAll();
}

void TemperaturePage::OpenOnDay(TDateTime day) {
    // Set before the tab changes, so the showEvent this causes keeps this day instead of moving to
    // today.
    opened_ = true;
    day_ = static_cast<int32_t>(WholeDay(day));
    // The page's tab is its stack's parent.
    QWidget* stack = parentWidget();
    // The page is expected inside a stack that sits in a QTabWidget; if not, qobject_cast gives
    // null and the day is shown directly.
    auto* tabs = stack != nullptr ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    if (tabs != nullptr && tabs->currentWidget() != this) {
        // Exactly one of the two paths runs ShowDay: changing the tab shows the page, and its
        // showEvent calls ShowDay.
        tabs->setCurrentWidget(this);  // shows the day
    } else {
        ShowDay();
    }
    TemperatureEdit->setFocus();
    TemperatureEdit->selectAll();
}

void TemperaturePage::ReadDays(int32_t first, int32_t last) {
    // Problems are gathered in the report and shown together in one box; nothing is thrown from
    // here.
    LoadReport report;
    ReadBodyDays(S, first, last, report);
    if (!report.Empty()) {
        ShowErrorBox(this, QString::fromStdString(report.Text()));
    }
}

void TemperaturePage::ShowDay() {
    // The spans are rebuilt from the sorted starts on every call, so a start added or removed
    // elsewhere shows on the next day shown.
    spans_ = CycleSpansOf(SortedStartDays(S), TodayNumber());
    // Searching from the newest finds the last span that starts on or before day_: with starts
    // 100, 130 and 158 and day_ 140, it stops at 130, and rend minus the iterator is 2, so the
    // index is 1; a day before 100 finds none.
    const auto span = std::find_if(spans_.rbegin(), spans_.rend(),
                                   [this](const CycleSpan& s) { return s.Start <= day_; });
    shownSpan_ = span == spans_.rend()
                     ? std::nullopt
                     : std::optional<size_t>(static_cast<size_t>(spans_.rend() - span) - 1);
    // The day's month is read before BodyDayOf looks at it.
    ReadDays(day_, day_);

    DayLabel->setText(DateText(day_) + "（" + WeekdayOf(day_) + "）");
    // Today is the last day she can move to; MoveDay checks the same limit for Page Down.
    NextDayButton->setEnabled(day_ < TodayNumber());
    const BodyDay day = BodyDayOf(S, day_);
    const auto& reading = day.Temperature;
    TemperatureEdit->setText(reading ? QString::fromStdString(TemperatureText(reading->Hundredths))
                                     : QString());
    TemperatureEdit->selectAll();
    TimeEdit->setText(reading && reading->Minutes
                          ? QString::fromStdString(ClockTimeText(*reading->Minutes))
                          : QString());
    TimeEdit->setModified(false);
    {
        const QSignalBlocker quiet(DisturbedBox);
        // A day without a reading shows 判定に使う, the kNone item.
        DisturbedBox->setCurrentIndex(DisturbedBox->findData(
            static_cast<int>(reading ? reading->Disturbed : Disturbance::kNone)));
    }
    ShowSign(BleedingBox, day.Bleed);
    ShowSign(MucusBox, day.Discharge);
    ShowSign(SexBox, day.Sex);
    ShowSign(LhBox, day.LhTest);
    MedicineCheck->setChecked(day.Medicine);
    ClinicCheck->setChecked(day.Clinic);
    // Last, so the chart uses the shownSpan_ just chosen.
    ShowChart();
}

void TemperaturePage::ShowChart() {
    const TemperatureChartInput shown = ChartInput();
    // The whole span is read before evaluating, since it may reach into months not yet loaded.
    ReadDays(shown.span.Start, shown.span.End);
    if (shownSpan_) {
        shownCycle_ = EvaluateCycle(spans_[*shownSpan_], S.Body.Days);
        FactsLabel->setText(CycleFactsText(shownCycle_));
    } else {
        shownCycle_ = CycleTemperature{};
        // No spans means no start is recorded at all; otherwise the day lies before the first
        // start.
        FactsLabel->setText(spans_.empty()
                                ? "生理の開始日が記録されると、周期ごとに体温の上昇を見ます"
                                : "この日は最初の生理の開始日より前です");
    }
    PrevCycleButton->setEnabled(shownSpan_ ? *shownSpan_ > 0 : false);
    // Before the first start, with at least one start recorded, Next stays enabled because
    // MoveCycle with +1 goes to the first cycle.
    NextCycleButton->setEnabled(shownSpan_ ? *shownSpan_ + 1 < spans_.size() : !spans_.empty());
    // ChartInput is called again because shown was built before shownCycle_ was set, so its
    // evaluation is the previous one.
    Chart->setAccessibleDescription(TemperatureChartText(ChartInput()));
    Chart->update();
}

void TemperaturePage::MoveDay(int step) {
    const int32_t next = day_ + step;
    // There is no lower limit: moving back goes as far as she likes.
    if (next > TodayNumber()) {
        return;  // no record of days to come
    }
    day_ = next;
    // The last message describes the day she leaves, so it is cleared.
    StatusLabel->clear();
    ShowDay();
    TemperatureEdit->setFocus();
}

void TemperaturePage::MoveCycle(int step) {
    if (spans_.empty()) {
        return;
    }
    // Only the chart moves: day_ and the fields keep their day. Before the first start a step back
    // does nothing, and at either end the index stays where it is.
    if (!shownSpan_) {
        if (step > 0) {
            shownSpan_ = 0;
        }
    } else if (step < 0 && *shownSpan_ > 0) {
        --*shownSpan_;
    } else if (step > 0 && *shownSpan_ + 1 < spans_.size()) {
        ++*shownSpan_;
    }
    ShowChart();
}

BodyDay TemperaturePage::DayFromControls() const {
    // Starting from the stored day keeps the temperature reading, which these controls do not
    // hold, unchanged.
    BodyDay day = BodyDayOf(S, day_);  // the reading as recorded
    day.Bleed = SignOf<Bleeding>(BleedingBox);
    day.Discharge = SignOf<Mucus>(MucusBox);
    day.Sex = SignOf<Intercourse>(SexBox);
    day.LhTest = SignOf<OvulationTest>(LhBox);
    day.Medicine = MedicineCheck->isChecked();
    day.Clinic = ClinicCheck->isChecked();
    return day;
}

void TemperaturePage::Record(const BodyDay& day) {
    // Reached through every handler that records, so no path can write a day after today.
    if (day_ > TodayNumber()) {
        throw Error("まだ来ていない日には記録できません");
    }
    PutBodyDay(S, day_, day);
    host_.BodyRecordsChanged();
    // ShowChart, not ShowDay, so the fields keep what she has just entered.
    ShowChart();
}

void TemperaturePage::TemperatureEntered() {
    BodyDay day = BodyDayOf(S, day_);
    const std::optional<TemperatureReading> before = day.Temperature;
    // An empty field deletes only an existing reading; an empty field on a day without one goes on
    // to the parser, whose problem is thrown.
    if (TemperatureEdit->text().trimmed().isEmpty() && before) {
        day.Temperature.reset();
        Record(day);
        StatusLabel->setText(DateText(day_) + " の基礎体温を消しました");
        return;
    }
    const TemperatureEntry entry = ReadTemperatureEntry(TemperatureEdit->text().toStdString());
    if (!entry.Hundredths) {
        // The text is selected before throwing so she can type over it at once.
        TemperatureEdit->selectAll();
        throw Error(entry.Problem);
    }
    TemperatureReading reading;
    reading.Hundredths = *entry.Hundredths;
    // The reason and the time in their controls are recorded with the number, so a time typed
    // before Enter goes in with it.
    reading.Disturbed = static_cast<Disturbance>(DisturbedBox->currentData().toInt());
    const QString time = TimeEdit->text().trimmed();
    if (!time.isEmpty()) {
        // Record comes after every check, so a bad time records nothing, the number included.
        reading.Minutes = ParseClockTime(time.toStdString());
        if (!reading.Minutes) {
            throw Error("時刻「" + time.toStdString() + "」は 06:45 のように入れてください");
        }
    }
    day.Temperature = reading;
    Record(day);
    // The field is rewritten as TemperatureText gives the stored value, so she sees what was kept.
    TemperatureEdit->setText(QString::fromStdString(TemperatureText(reading.Hundredths)));
    TemperatureEdit->selectAll();
    // before is the reading as it stood before this entry, or none if the day had none.
    StatusLabel->setText(RecordedText(day_, reading, before));
}

void TemperaturePage::ReadingDetailChanged() {
    BodyDay day = BodyDayOf(S, day_);
    // With no reading, a changed time or reason stays only in its control until Enter records it
    // with the number.
    if (!day.Temperature) {
        return;  // they go with the reading, when she records it
    }
    const QString time = TimeEdit->text().trimmed();
    std::optional<int32_t> minutes;
    if (!time.isEmpty()) {
        minutes = ParseClockTime(time.toStdString());
        if (!minutes) {
            throw Error("時刻「" + time.toStdString() + "」は 06:45 のように入れてください");
        }
    }
    // An empty time field clears the recorded time.
    day.Temperature->Minutes = minutes;
    day.Temperature->Disturbed = static_cast<Disturbance>(DisturbedBox->currentData().toInt());
    Record(day);
    StatusLabel->setText(RecordedText(day_, *day.Temperature, day.Temperature));
}

void TemperaturePage::SignChanged() {
    // The whole day is rebuilt from the controls, so every sign is written, not only the one that
    // changed.
    Record(DayFromControls());
    StatusLabel->setText(DateText(day_) + " のしるしを記録しました");
}

TemperaturePage::Outcome TemperaturePage::RecordFromOutside(int32_t day,
                                                            const TemperatureReading& reading) {
    Outcome outcome;
    // Only Error is caught; any other exception leaves before the page is opened.
    try {
        LoadReport report;
        // RecordReading returns the earlier reading, which RecordedText uses in its message.
        const auto before = RecordReading(S, day, reading, report);
        host_.BodyRecordsChanged();
        outcome = {true, RecordedText(day, reading, before)};
    } catch (const Error& error) {
        outcome = {false, QString::fromUtf8(error.what())};
    }
    // The page opens on the day whether or not recording succeeded, and the message is set
    // afterwards so it stays on the label.
    OpenOnDay(static_cast<TDateTime>(day));
    StatusLabel->setText(outcome.message);
    return outcome;
}

}  // namespace pimvesk
