// Renders the pages and the memo dialog, over a sample data set, to PNG files,
// and the sheet for her doctor to sheet.pdf (page 1 to sheet.png when
// pdftoppm is there): render_pages OUTPUT_DIR [DATA_DIR]. Runs under the
// offscreen platform.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QSignalBlocker>
#include <QTabWidget>
#include <cstdio>
#include <ctime>
#include <memory>
#include <utility>

#include "exchange/Backups.h"
#include "platform/DateTime.h"
#include "report/DoctorSheet.h"
#include "report/TemperatureText.h"
#include "store/BodyStore.h"
#include "store/HomePrivacy.h"
#include "store/Memos.h"
#include "store/Paths.h"
#include "store/Settings.h"
#include "ui/CellGrid.h"
#include "ui/DataPage.h"
#include "ui/Fonts.h"
#include "ui/StatsPage.h"
#include "ui/TemperaturePage.h"
#include "ui/UiText.h"
#include "ui/memo.h"
#include "ui/veskForm.h"

namespace {

using namespace pimvesk;

// Basal temperatures over the last three cycles up to today: a low phase
// that wavers, a rise about two weeks before each next start, a night of
// fever, a few days forgotten, and the day's signs as a paper chart has them.
void WriteSampleTemperatures(VeskState& s) {
    std::vector<int32_t> starts = SortedStartDays(s);
    const int32_t today = static_cast<int32_t>(WholeDay(Today()));
    starts.push_back(today + 1);
    uint32_t noise = 7;
    const auto wobble = [&noise] {
        noise = noise * 1103515245u + 12345u;
        return static_cast<int32_t>((noise >> 16) % 13) - 6;
    };
    for (size_t c = starts.size() - 4; c + 1 < starts.size(); ++c) {
        const int32_t length = starts[c + 1] - starts[c];
        for (int32_t d = 0; d < length && starts[c] + d <= today; ++d) {
            const int32_t day = starts[c] + d;
            if (d == 9 || d == 20) {
                continue;  // forgotten
            }
            BodyDay body;
            const bool high = d >= length - 13;
            TemperatureReading reading{(high ? 3668 : 3628) + wobble(), Disturbance::kNone,
                                       6 * 60 + 30};
            if (d == 4 && c + 2 == starts.size()) {
                reading = TemperatureReading{3752, Disturbance::kFever, 7 * 60};
            }
            body.Temperature = reading;
            if (d < 5) {
                body.Bleed = d == 0 || d == 4 ? Bleeding::kLight
                             : d < 3          ? Bleeding::kHeavy
                                              : Bleeding::kNormal;
            }
            if (d >= 10 && d <= 14) {
                body.Discharge = d == 13 ? Mucus::kStretchy : Mucus::kMuch;
            }
            if (d == 12 || d == 13) {
                body.LhTest = d == 12 ? OvulationTest::kPositive : OvulationTest::kNegative;
            }
            if (d == 11 || d == 16) {
                body.Sex = Intercourse::kYes;
            }
            body.Medicine = d == 1;
            body.Clinic = d == 14 && c + 2 == starts.size();
            PutBodyDay(s, day, body);
        }
    }
}

// Starts every 26 to 31 days for two years up to this month, a few memos in
// this month.
void WriteSampleData(const std::string& home) {
    VeskState s;
    OpenDefaultState(s, SettingsPathFor(ProgramPathIn(home)));
    const TDateTime today = Today();
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;
    DecodeDate(today, year, month, day);
    const TDateTime first = EncodeDate(year, month, 1);
    static const int kGaps[] = {29, 28, 31, 27, 29, 30, 28, 26, 29, 30, 28, 29,
                                31, 28, 27, 29, 30, 28, 29, 31, 28, 27, 29, 30};
    TDateTime start = first + 3;
    s.Periods.push_back(start);
    for (int gap : kGaps) {
        start -= gap;
        s.Periods.push_back(start);
    }
    s.AverageDays = CalcAverage(s.Periods);
    s.CategoryNames = {*ToCp932("メモ"), *ToCp932("通院"), *ToCp932("体温"), *ToCp932("予定"),
                       *ToCp932("その他")};
    SaveSettings(s);
    s.ViewDate = first;
    PutMemo(s, first + 5, 0, *ToCp932("頭痛がする"));
    PutMemo(s, first + 12, 1, *ToCp932("婦人科 10:30"));
    PutMemo(s, first + 19, 2, *ToCp932("36.7℃"));
    PutMemo(s, first + 26, 3, *ToCp932("旅行"));
    WriteSampleTemperatures(s);
    // Two automatic backups for the data page: one from last week, one now.
    const std::time_t now = std::time(nullptr);
    BackUpHome(HomeFilesFor(s.IniPath), BackupsFolderOf(s.IniPath), now - 7 * 86400);
    PutMemo(s, first + 27, 0, *ToCp932("帰宅"));
    BackUpHome(HomeFilesFor(s.IniPath), BackupsFolderOf(s.IniPath), now);
}

bool Save(QWidget* widget, const QString& path) {
    const bool saved = widget->grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

// The window with a popup menu painted where it stands over it.
bool SaveWithMenu(QWidget* window, QWidget* menu, const QString& path) {
    const QPoint origin = window->mapToGlobal(QPoint());
    const QRect menuPlace(menu->mapToGlobal(QPoint()) - origin, menu->size());
    QPixmap picture(window->rect().united(menuPlace).size());
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawPixmap(0, 0, window->grab());
    painter.drawPixmap(menuPlace.topLeft(), menu->grab());
    painter.end();
    const bool saved = picture.save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

void ShowMarks(TForm1& form, bool on) {
    const QSignalBlocker blocker(form.DataTab->MarksCheck);
    form.DataTab->MarksCheck->setChecked(on);
    form.S.Extra.Marks = on;
    form.RefreshCalendar();
    QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("PimVesk");
    InstallFontSubstitutions();
    if (argc < 2) {
        std::fprintf(stderr, "usage: render_pages OUTPUT_DIR [DATA_DIR]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    std::string home = argc > 2 ? argv[2] : (out + "/sample-data/").toStdString();
    if (home.back() != '/') {
        home += '/';
    }
    if (argc <= 2) {
        QDir(QString::fromStdString(home)).removeRecursively();
        QDir().mkpath(QString::fromStdString(home));
        WriteSampleData(home);
        MakeHomePrivate(home);  // as the program keeps a home: no notice on the data page
    }

    TForm1 form(ProgramPathIn(home));
    TMemoForm memoForm(&form);
    form.AttachMemoForm(&memoForm);
    form.show();
    QApplication::processEvents();
    bool ok = true;
    const std::pair<const char*, QWidget*> pages[] = {
        {"calendar", form.CalendarTab},
        {"details", form.MoreTab},
        {"options", form.OptionTab},
        {"temperature", static_cast<QWidget*>(form.TemperatureTab)},
        {"stats", static_cast<QWidget*>(form.StatsTab)},
        {"data", static_cast<QWidget*>(form.DataTab)}};
    for (const auto& [name, tab] : pages) {
        const int page = form.PageControl1->indexOf(tab);
        form.PageControl1->setCurrentIndex(page);
        if (page == 1 && !form.S.Periods.empty()) {
            form.PastBox->setCurrentRow(static_cast<int>(form.S.Periods.size()) - 1);
        }
        QApplication::processEvents();
        ok = Save(&form, out + "/" + name + ".png") && ok;
    }
    // The 体温 page on the last completed cycle, as ← shows it.
    form.PageControl1->setCurrentWidget(form.TemperatureTab);
    form.TemperatureTab->MoveCycle(-1);
    QApplication::processEvents();
    ok = Save(&form, out + "/temperature-cycle.png") && ok;
    // The longest thing the page says of what she did, shown only: nothing is
    // recorded in the data rendered.
    const int32_t today = static_cast<int32_t>(WholeDay(Today()));
    form.TemperatureTab->StatusLabel->setText(
        RecordedText(today, TemperatureReading{3650, Disturbance::kTimeShift, 6 * 60 + 45},
                     TemperatureReading{3642, Disturbance::kNone, std::nullopt}));
    QApplication::processEvents();
    ok = Save(&form, out + "/temperature-said.png") && ok;
    form.TemperatureTab->StatusLabel->clear();
    // The data page with the reminder on, as she would set it (shown only: the
    // sample's settings keep it off, so that nothing here notifies).
    form.S.Extra.Remind = true;
    form.DataTab->ShowExtraSettings();
    form.PageControl1->setCurrentWidget(form.DataTab);
    QApplication::processEvents();
    ok = Save(&form, out + "/data.png") && ok;
    LoadReport report;
    const QString sheet = out + "/sheet.pdf";
    SaveSheetPdf(CollectSheet(form.S, kDefaultSheetMonths, report), sheet.toStdString(),
                 form.S.IniPath);
    std::printf("wrote %s\n", qPrintable(sheet));
    // Page 1 as the README shows it, and the first page of the 基礎体温表.
    for (const auto& [page, name] :
         {std::pair{"1", "sheet"}, std::pair{"2", "sheet-temperature"}}) {
        if (QProcess::execute("pdftoppm", {"-png", "-r", "80", "-f", page, "-l", page,
                                           "-singlefile", sheet, out + "/" + name}) == 0) {
            std::printf("wrote %s/%s.png\n", qPrintable(out), name);
        } else {
            std::printf("pdftoppm did not run: no %s.png\n", name);
        }
    }
    // The calendar once more with 記号を表示 on: shown only, so that nothing
    // is stored in the data rendered.
    form.PageControl1->setCurrentIndex(0);
    ShowMarks(form, true);
    ok = Save(&form, out + "/calendar-marks.png") && ok;
    ShowMarks(form, false);
    // The context menu of today's cell, drawn where it opens over the window.
    int32_t col = 0;
    int32_t row = 0;
    FindDayCell(form.S.MonthCells, form.S.TodayDay, col, row);
    const QRect cell = form.CalendarGrid->CellRect(col, row);
    form.ShowDayMenu(col, row, form.CalendarGrid->mapToGlobal(cell.center()));
    QApplication::processEvents();
    ok = SaveWithMenu(&form, form.DayMenu, out + "/calendar-menu.png") && ok;
    form.DayMenu->hide();
    form.S.ViewDate = Today();
    memoForm.show();
    QApplication::processEvents();
    ok = Save(&memoForm, out + "/memo.png") && ok;
    memoForm.hide();
    form.setAttribute(Qt::WA_DontShowOnScreen);
    return ok ? 0 : 1;
}
