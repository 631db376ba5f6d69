// The Options page: the average mode, the cycle numbers, the colours, the memo
// categories, saving and the version.
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <limits>

#include "platform/DateTime.h"
#include "store/Memos.h"
#include "store/Settings.h"
#include "ui/ColorShape.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"
#include "ui/UiText.h"
#include "ui/veskForm.h"

namespace pimvesk {

namespace {

// The number fields' rule: an emptied field first becomes "0" (its handler
// then runs once more, nested), and the absolute value is what counts; the
// field keeps the text as typed.
int32_t NumberRule(QLineEdit* field) {
    // An emptied field is first set to "0", which fires textChanged and runs the field's handler
    // again before this call goes on, so the outer call then parses "0" as well.
    if (field->text().isEmpty()) {
        field->setText("0");
    }
    const int32_t value = ParseInteger(field->text());
    // The sign is flipped in 64 bits, so negating the smallest int32_t cannot overflow before
    // WrapToInt32 brings the result back to int32_t; for example "-30" gives 30 and "45" gives 45.
    return WrapToInt32(value < 0 ? -int64_t{value} : int64_t{value});
}

// move only sets the position, and adjustSize then sizes the label to its text; the parent widget
// owns the label, so the caller need not keep the returned pointer.
QLabel* PlainLabel(const char* text, QPoint at, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->move(at);
    label->adjustSize();
    return label;
}

// The field's geometry is fixed in design pixels and the initial text is only a default until
// ShowAllSettings writes the stored values.
QLineEdit* NumberField(const char* text, QRect place, QWidget* parent) {
    auto* field = new QLineEdit(text, parent);
    field->setGeometry(place);
    return field;
}

}  // namespace

// Builds every control of the Options page at fixed design positions and stores each one in a
// member. The button ids 0 (computed) and 1 (fixed) are the contract that AverageGroupClick and
// ShowAllSettings rely on.
void TForm1::BuildOptionTab() {
    AverageGroup = new QGroupBox("平均周期", OptionTab);
    AverageGroup->setGeometry(16, 24, 161, 89);
    AverageItems = new QButtonGroup(this);
    auto* computed = new QRadioButton("自動計算", AverageGroup);
    computed->setGeometry(8, 22, 145, 24);
    auto* fixed = new QRadioButton("固定 : ", AverageGroup);
    fixed->setGeometry(8, 54, 72, 24);
    AverageItems->addButton(computed, 0);
    AverageItems->addButton(fixed, 1);
    // The computed button is checked before the connections below are made, so this start-up
    // selection runs neither AverageGroupClick nor OptionConfirmed.
    computed->setChecked(true);
    // Runs for her click and for a selection made by start-up alike.
    connect(AverageItems, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked) {
            // idToggled fires twice per switch, once for the button turned off and once for the
            // one turned on; acting only on checked runs AverageGroupClick once per change.
            Guarded(this, [this] { AverageGroupClick(); });
        }
    });
    // Her own choice only (a click, or the arrows): stored at once.
    connect(AverageItems, &QButtonGroup::idClicked, this, [this] { OptionConfirmed(); });

    FixAveEdit = NumberField("28", {96, 80, 49, 23}, OptionTab);
    // The field starts disabled because the computed mode is the one checked above.
    FixAveEdit->setEnabled(false);
    FixAveEdit->setAccessibleName("固定の平均周期");
    connect(FixAveEdit, &QLineEdit::textChanged, this,
            [this] { Guarded(this, [this] { FixAveEditChange(); }); });
    PlainLabel("排卵日：", {208, 56}, OptionTab);
    FixOvuEdit = NumberField("14", {304, 48, 49, 23}, OptionTab);
    FixOvuEdit->setAccessibleName("排卵日");
    connect(FixOvuEdit, &QLineEdit::textChanged, this,
            [this] { Guarded(this, [this] { FixOvuEditChange(); }); });
    PlainLabel("生理日数：", {208, 96}, OptionTab);
    FixPeriodEdit = NumberField("6", {304, 88, 49, 23}, OptionTab);
    FixPeriodEdit->setAccessibleName("生理日数");
    connect(FixPeriodEdit, &QLineEdit::textChanged, this,
            [this] { Guarded(this, [this] { FixPeriodEditChange(); }); });
    // A number is applied as it is typed and stored once she leaves the field
    // or presses Enter: a half-typed number is never what the file keeps.
    for (QLineEdit* field : {FixAveEdit, FixOvuEdit, FixPeriodEdit}) {
        connect(field, &QLineEdit::editingFinished, this, [this] { OptionConfirmed(); });
    }

    SaveOptionButton = new QPushButton("Save", OptionTab);
    SaveOptionButton->setGeometry(384, 48, 75, 25);
    // The caption first, so that what she sees is what she can say to it.
    SaveOptionButton->setAccessibleName("Save 設定を保存");
    connect(SaveOptionButton, &QPushButton::clicked, this,
            [this] { Guarded(this, [this] { SaveOptionButtonClick(); }); });
    About = new QPushButton("About", OptionTab);
    About->setGeometry(384, 88, 75, 25);
    About->setAccessibleName("About バージョン情報");
    connect(About, &QPushButton::clicked, this,
            [this] { Guarded(this, [this] { AboutClick(); }); });

    ColorGroup = new QGroupBox("色の設定", OptionTab);
    ColorGroup->setGeometry(16, 136, 273, 185);
    struct ColorRow {
        const char* caption;
        const char* purpose;  // as a screen reader says it
        QPoint at;
        ColorShape** shape;
        TColor VeskState::*field;
    };
    // Each row carries a pointer to the form's shape member and a pointer-to-member into
    // VeskState, so one loop wires all six colours to their own field of S.
    const ColorRow rows[] = {
        {"背景色", "背景色", {16, 24}, &BackShape, &VeskState::BackColor},
        {"Period", "生理日の色", {16, 80}, &PeriodShape, &VeskState::PeriodColor},
        {"危険日", "危険日の色", {16, 136}, &DangerShape, &VeskState::DangerColor},
        {"日付の色", "日付の色", {168, 24}, &DateShape, &VeskState::DateColor},
        {"土曜日", "土曜日の色", {168, 80}, &SaturdayShape, &VeskState::SaturdayColor},
        {"日曜日", "日曜日の色", {168, 136}, &HolidayShape, &VeskState::HolidayColor},
    };
    for (const ColorRow& row : rows) {
        PlainLabel(row.caption, row.at, ColorGroup);
        // The new shape is stored through the row's pointer, which fills BackShape, PeriodShape
        // and the other four members.
        ColorShape* shape = *row.shape = new ColorShape(ColorGroup);
        shape->setGeometry(row.at.x(), row.at.y() + 16, 65, 25);
        shape->SetPurpose(row.purpose);
        // The member pointer is copied into a local so the press lambda captures it by value and
        // does not depend on the loop's row after the loop ends.
        TColor VeskState::*field = row.field;
        shape->SetOnPress([this, shape, field] {
            Guarded(this, [this, shape, field] { ColorShapeMouseDown(shape, S.*field); });
        });
    }

    PlainLabel("メモの種類：", {312, 144}, OptionTab);
    // Five categories, k from 0 to 4, spaced 32 pixels apart: the last field sits at y = 168 + 32
    // × 4 = 296. The "Edit1" to "Edit5" texts are replaced by ShowAllSettings.
    for (int k = 0; k < 5; ++k) {
        const auto index = static_cast<size_t>(k);
        CategoryEdits[index] = new QLineEdit(QString("Edit%1").arg(k + 1), OptionTab);
        CategoryEdits[index]->setGeometry(312, 168 + 32 * k, 121, 23);
        // A stored name of any length is shown whole, never cut.
        CategoryEdits[index]->setMaxLength(std::numeric_limits<int>::max());
        connect(CategoryEdits[index], &QLineEdit::textChanged, this,
                [this, k] { Guarded(this, [this, k] { CategoryEditChange(k); }); });
        connect(CategoryEdits[index], &QLineEdit::editingFinished, this,
                [this] { OptionConfirmed(); });
        CategoryShapes[index] = new ColorShape(OptionTab);
        CategoryShapes[index]->setGeometry(k == 0 ? 440 : 441, 168 + 32 * k, 25, 25);
        const QString category = QString("メモの種類 %1").arg(k + 1);
        CategoryEdits[index]->setAccessibleName(category);
        CategoryShapes[index]->SetPurpose(category + "の色");
        // The index is captured, and the shape and colour are looked up in the arrays each time
        // the shape is pressed.
        CategoryShapes[index]->SetOnPress([this, index] {
            Guarded(this, [this, index] {
                ColorShapeMouseDown(CategoryShapes[index], S.CategoryColors[index]);
            });
        });
    }
}

// Reads the checked id rather than the toggled button. When no button is checked, checkedId gives
// -1, nothing in S changes, and the cycle is still refreshed.
void TForm1::AverageGroupClick() {
    switch (AverageItems->checkedId()) {
        case 0:
            S.FixedAverage = false;
            FixAveEdit->setEnabled(false);
            FixAveEdit->setAccessibleName("固定の平均周期");
            AveEdit->setEnabled(true);
            // In computed mode the average comes from the recorded starts, and whatever FixAveEdit
            // shows is ignored.
            S.AverageDays = CalcAverage(S.Periods);
            break;
        case 1:
            S.FixedAverage = true;
            FixAveEdit->setEnabled(true);
            // NumberRule may rewrite an empty field to "0", which runs FixAveEditChange nested
            // before this assignment.
            S.AverageDays = NumberRule(FixAveEdit);
            AveEdit->setEnabled(false);
            break;
        default:
            break;
    }
    RefreshCycle();
}

void TForm1::FixAveEditChange() {
    S.AverageDays = NumberRule(FixAveEdit);
    RefreshCycle();
}

void TForm1::FixOvuEditChange() {
    S.OvulationDay = NumberRule(FixOvuEdit);
    RefreshCycle();
}

void TForm1::FixPeriodEditChange() {
    S.PeriodDays = NumberRule(FixPeriodEdit);
    RefreshCycle();
}

// Keeps the category name in S in step with its field, stored as CP932 bytes. Text that cannot be
// encoded is rolled back with an error box, and the blockers stop these corrections from
// re-entering this handler.
void TForm1::CategoryEditChange(int category) {
    QLineEdit* edit = CategoryEdits[static_cast<size_t>(category)];
    std::string& name = S.CategoryNames[static_cast<size_t>(category)];
    if (edit->text() == FromCp932(name)) {
        // The stored name shown as it is: its bytes stay, also those that do
        // not decode or that spell a character CP932 holds twice.
        return;
    }
    // The typed text is passed through OneLine first, and both the encoding and the field's final
    // text use that result.
    const QString line = OneLine(edit->text());
    const auto text = ToCp932(line);
    if (!text) {
        // Refused where it is typed: the name stays what it was.
        const QSignalBlocker blocker(edit);
        edit->setText(FromCp932(name));
        ShowErrorBox(this, NotInCp932Message(line));
        return;
    }
    // The field is rewritten only when OneLine changed the text; otherwise the typed text is left
    // untouched.
    if (line != edit->text()) {
        const QSignalBlocker blocker(edit);
        edit->setText(line);
    }
    // The name in S changes only after encoding succeeds, so S never holds text that failed to
    // encode.
    name = *text;
}

// field refers straight into S. When the dialog is cancelled the colour stays, the shape is still
// repainted and the calendar redrawn, and only a picked colour is saved at once.
void TForm1::ColorShapeMouseDown(ColorShape* shape, TColor& field) {
    QColor chosen;
    const bool picked = CurrentDialogs().PickColor(this, ToQColor(field), chosen);
    if (picked) {
        field = FromQColor(chosen);
    }
    shape->SetColor(ToQColor(field));
    RefreshCalendar();
    if (picked) {
        OptionConfirmed();
    }
}

// Writes the settings and then the month memos, both taken from S.
void TForm1::SaveOptionButtonClick() {
    SaveSettings(S);
    SaveMonthMemos(S);
}

// The blockers last until the function returns, so writing S into the controls triggers no handler
// that would write back into S or refresh the cycle.
void TForm1::ShowAllSettings() {
    const QSignalBlocker items(AverageItems);
    const QSignalBlocker average(FixAveEdit);
    const QSignalBlocker ovulation(FixOvuEdit);
    const QSignalBlocker period(FixPeriodEdit);
    // In computed mode FixAveEdit keeps its earlier text, because S.AverageDays then holds the
    // computed average and not a typed one.
    if (S.FixedAverage) {
        FixAveEdit->setText(QString::number(S.AverageDays));
    }
    AverageItems->button(S.FixedAverage ? 1 : 0)->setChecked(true);
    FixAveEdit->setEnabled(S.FixedAverage);
    AveEdit->setEnabled(!S.FixedAverage);
    FixOvuEdit->setText(QString::number(S.OvulationDay));
    FixPeriodEdit->setText(QString::number(S.PeriodDays));
    for (size_t k = 0; k < 5; ++k) {
        // Each category field is blocked only while its own text is set.
        const QSignalBlocker name(CategoryEdits[k]);
        CategoryEdits[k]->setText(FromCp932(S.CategoryNames[k]));
    }
    ShowColorShapes();
}

void TForm1::AboutClick() {
    // The version is stored as CP932 bytes and is decoded before it is shown.
    CurrentDialogs().ShowMessage(this, "ぴむべ～すく ばーじょん " + FromCp932(S.Version));
}

}  // namespace pimvesk
