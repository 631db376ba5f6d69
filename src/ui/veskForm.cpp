#include "ui/veskForm.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <ctime>

#include "exchange/Backups.h"
#include "platform/Error.h"
#include "platform/IntText.h"
#include "store/HomePrivacy.h"
#include "store/Memos.h"
#include "store/Paths.h"
#include "store/Settings.h"
#include "ui/ButtonKeys.h"
#include "ui/CellGrid.h"
#include "ui/ColorShape.h"
#include "ui/DataPage.h"
#include "ui/DayWatch.h"
#include "ui/Dialogs.h"
#include "ui/Fonts.h"
#include "ui/Guard.h"
#include "ui/StatsPage.h"
#include "ui/TemperaturePage.h"
#include "ui/UiText.h"
#include "ui/memo.h"

namespace pimvesk {

TForm1::TForm1(const std::string& programPath, QWidget* parent)
    : QWidget(parent), programPath_(programPath) {
    setWindowTitle("Pim * Vesk");
    setFont(DesignFont(kPGothic, 15));
    // Designed in pixels, shown at any size: the pages scale as a whole.
    setMinimumSize(kDesignWidth, kDesignHeight);
    resize(kDesignWidth, kDesignHeight);
    move(221, 183);

    PageControl1 = new QTabWidget(this);
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(PageControl1);
    CalendarTab = new QWidget;
    MoreTab = new QWidget;
    OptionTab = new QWidget;
    // Built with the window's font: a page built apart and then added would
    // take it afterwards, every control of it laid out a second time.
    TemperatureTab = new TemperaturePage(S, *this, PageControl1);
    OpenTemperatureOnDay = [this](TDateTime day) { TemperatureTab->OpenOnDay(day); };
    StatsTab = new StatsPage(S, PageControl1);
    DataTab = new DataPage(S, *this, PageControl1);
    PageControl1->addTab(CalendarTab, "カレンダー");
    PageControl1->addTab(MoreTab, "詳細");
    PageControl1->addTab(OptionTab, "設定");
    PageControl1->addTab(TemperatureTab, "体温");
    PageControl1->addTab(StatsTab, "統計");
    PageControl1->addTab(DataTab, "データ");
    for (int page = 0; page < PageControl1->count(); ++page) {
        PageControl1->widget(page)->setAccessibleName(PageControl1->tabText(page));
    }
    BuildCalendarTab();
    BuildMoreTab();
    BuildOptionTab();
    PageControl1->setCurrentWidget(CalendarTab);
    InstallButtonKeys();  // Return on a focused button presses it
    // Every page as built, whoever built it, scales with the window; a page
    // shown is fitted again to the texts it shows now.
    scale_.AddRoot(this);
    for (int page = 0; page < PageControl1->count(); ++page) {
        scale_.AddRoot(PageControl1->widget(page));
    }
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        scale_.Invalidate();
        ScaleToWindow();
    });

    S.Today = S.EntryDate = S.ViewDate = 0;
    FormCreate();
    DayWatcher = new DayWatch(
        this, [this](TDateTime today) { Guarded(this, [this, today] { DayChanged(today); }); });
    // Ctrl+Q closes the window as its close button does: the same save and backup.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this), &QShortcut::activated, this,
            &QWidget::close);
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
    // Start-up never stops half-way: each step that fails is noted and the rest
    // still run, so that the close that follows writes back her data.
    LoadReport& report = startupReport_;
    const auto step = [&report](auto&& body) {
        try {
            body();
        } catch (const Error& error) {
            report.Add(error.what());
        }
    };
    S.Version = "1.0";
    S.Today = Today();
    DecodeDate(S.Today, S.TodayYear, S.TodayMonth, S.TodayDay);
    S.EntryDate = S.Today;
    step([&] { ShowEntryDate(); });
    S.ViewDate = S.Today;
    S.IniPath = SettingsPathFor(programPath_);
    S.IniFile = std::make_unique<TIniFile>(S.IniPath, *S.Files);
    // A home copied in with other users' permissions is made hers alone first.
    step([&] { DataTab->ShowHomeMadePrivate(MakeHomePrivate(MemoDirectoryOf(S.IniPath))); });
    step([&] { LoadOptions(S, report); });
    S.Periods.clear();
    S.Memos.clear();
    step([&] { LoadMonthMemos(S, report); });
    step([&] { LoadPeriodStarts(S, report); });
    step([&] { FillPastBox(); });
    step([&] { AveEdit->setText(QString::number(S.AverageDays)); });
    step([&] { RefreshCycle(); });
    step([&] {
        if (S.FixedAverage) {
            FixAveEdit->setText(QString::number(S.AverageDays));
            AverageItems->button(1)->setChecked(true);
            FixAveEdit->setEnabled(true);
            AveEdit->setEnabled(false);
        }
    });
    step([&] {
        FixOvuEdit->setText(QString::number(S.OvulationDay));
        FixPeriodEdit->setText(QString::number(S.PeriodDays));
    });
    SetDefaultColors(S);
    SetDefaultCategories(S);
    step([&] { LoadColors(S, report); });
    step([&] { LoadCategories(S, report); });
    step([&] { LoadExtraSettings(S, report); });
    step([&] {
        for (size_t k = 0; k < 5; ++k) {
            CategoryEdits[k]->setText(FromCp932(S.CategoryNames[k]));
        }
        ShowColorShapes();
    });
    step([&] { DataTab->ShowExtraSettings(); });
    step([&] { DataTab->FillBackupList(); });
    step([&] {
        S.MonthCells = BuildMonthGrid(S.ViewDate);
        RefreshCalendar();
    });
}

void TForm1::ShowColorShapes() {
    for (size_t k = 0; k < 5; ++k) {
        CategoryShapes[k]->SetColor(ToQColor(S.CategoryColors[k]));
    }
    BackShape->SetColor(ToQColor(S.BackColor));
    PeriodShape->SetColor(ToQColor(S.PeriodColor));
    DangerShape->SetColor(ToQColor(S.DangerColor));
    DateShape->SetColor(ToQColor(S.DateColor));
    SaturdayShape->SetColor(ToQColor(S.SaturdayColor));
    HolidayShape->SetColor(ToQColor(S.HolidayColor));
}

bool TForm1::FormDestroy(QString* problems) {
    // Both files are tried: a settings file that cannot be written is no
    // reason to leave the month's memos unsaved.
    QStringList failures;
    for (void (*save)(VeskState&) : {&SaveSettings, &SaveMonthMemos}) {
        try {
            save(S);
        } catch (const Error& error) {
            failures << QString::fromUtf8(error.what());
        }
    }
    if (problems != nullptr) {
        *problems = failures.join('\n');
    }
    return failures.isEmpty();
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    if (MemoForm != nullptr && MemoForm->isVisible()) {
        MemoForm->CancelButtonClick();
    }
    RememberWindowSize();
    for (;;) {
        QString problems;
        if (FormDestroy(&problems)) {
            BackUpOnClose();  // only after a save that landed: the files are what she had
            break;
        }
        if (shutdown_) {
            ShowErrorBox(this, problems);
            break;
        }
        const auto choice = CurrentDialogs().AskSaveFailed(
            this, "設定を保存できませんでした。\n" + problems +
                      "\n\nもう一度保存するか、保存せずに終了するか、終了せずにウィンドウを"
                      "開いたままにするかを選んでください。");
        if (choice == Dialogs::SaveFailedChoice::kCloseWithoutSaving) {
            break;
        }
        if (choice == Dialogs::SaveFailedChoice::kKeepOpen) {
            event->ignore();
            return;
        }
    }
    closing_ = true;
    event->accept();
}

void TForm1::CloseForShutdown() {
    shutdown_ = true;
    close();
}

void TForm1::showEvent(QShowEvent* event) {
    if (!designFitted_) {
        // Before the window is mapped: it opens at its size, on its screen.
        designFitted_ = true;
        FitDesign();
        PlaceOnScreen();
    }
    QWidget::showEvent(event);
    if (!reminderChecked_) {
        reminderChecked_ = true;
        QTimer::singleShot(0, this, [this] { Guarded(this, [this] { DataTab->RemindIfDue(); }); });
    }
    if (!startupReported_ && !startupReport_.Empty()) {
        startupReported_ = true;
        QTimer::singleShot(0, this, [this] { ShowStartupProblems(); });
    }
}

LoadReport TForm1::ShowChangedData(bool settingsTaken) {
    if (settingsTaken) {
        ShowAllSettings();
    }
    removedStart_.reset();  // her data was replaced: the removal belongs to what was there
    ShowUndo();
    FillPastBox();
    RefreshCycle();
    LoadReport report;
    LoadMonthMemos(S, report);
    RefreshCalendar();
    return report;
}

void TForm1::CalendarLookChanged() {
    RefreshCalendar();  // the holidays shown are worked out anew, the legend too
}

void TForm1::BodyRecordsChanged() {
    StatsTab->Refresh();
}

void TForm1::BackUpOnClose() {
    try {
        BackUpHome(HomeFilesFor(S.IniPath), BackupsFolderOf(S.IniPath), std::time(nullptr));
    } catch (const std::exception& error) {
        // Her data is saved; only the extra copy is missing, and she is told.
        ShowErrorBox(this,
                     "自動バックアップを作れませんでした\n" + QString::fromUtf8(error.what()));
    }
}

void TForm1::ShowStartupProblems() {
    ShowErrorBox(this, QString::fromUtf8(startupReport_.Text().c_str()));
}

}  // namespace pimvesk
