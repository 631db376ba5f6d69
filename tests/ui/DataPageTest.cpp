// The data page driven as she uses it: export and import through the file
// dialogs, the summary to confirm, the pages brought up to date, the backups
// made at the close and the two ways back to one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <filesystem>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <nlohmann/json.hpp>

#include "PageDrive.h"
#include "desktop/Autostart.h"
#include "exchange/Backups.h"
#include "exchange/HomeReader.h"
#include "platform/DateTime.h"
#include "store/IniFile.h"
#include "store/Memos.h"
#include "store/Settings.h"
#include "ui/DataPage.h"
#include "ui/UiText.h"

namespace pimvesk {
namespace {

using test::J;
using test::WriteBytes;

void Click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// Every file under the home, with its bytes: equal means nothing changed.
std::string Files(const std::string& dir) {
    std::string all;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file()) {
            all += entry.path().string() + "\n" + test::ReadBytes(entry.path().string()) + "\n";
        }
    }
    return all;
}

std::string IsoOf(TDateTime day) {
    const CivilDate civil = CivilFromSerial(WholeDay(day));
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(civil.year), civil.month,
                  civil.day);
    return text;
}

class DataPage : public ::testing::Test {
protected:
    // Her home: two starts 28 days apart and a memo, saved by an earlier session.
    void WriteHer() {
        WriteBytes(fixture.SettingsPath(),
                   "[option]\r\nsetaverage=0\r\naverageday=28\r\nperiod=6\r\novuave=14\r\n"
                   "[date]\r\n0=45000\r\n1=45028\r\ncount=2\r\n");
    }
    TForm1& StartOnData() {
        TForm1& form = fixture.Start();
        test::ShowPage(form, form.PageControl1->indexOf(form.DataTab));
        return form;
    }

    test::FormFixture fixture;
    test::TempDir outside;
};

TEST_F(DataPage, ExportsWhatSheSeesInTheFormatSheChose) {
    WriteHer();
    TForm1& form = StartOnData();
    form.S.Periods.push_back(45056);  // added in this session, not yet saved
    fixture.dialogs.saveFileAnswers = {QString::fromStdString(outside.File("all.json"))};
    Click(form.DataTab->ExportButton);

    ASSERT_EQ(fixture.dialogs.saveFileFilters.size(), 1);
    EXPECT_TRUE(fixture.dialogs.saveFileFilters[0].contains("*.csv"));
    EXPECT_TRUE(fixture.dialogs.saveFileFilters[0].contains("*.json"));
    EXPECT_TRUE(fixture.dialogs.saveFileFilters[0].contains("*.ics"));
    EXPECT_TRUE(fixture.dialogs.errors.isEmpty())
        << fixture.dialogs.errors.join("\n").toStdString();
    const auto document = nlohmann::json::parse(test::ReadBytes(outside.File("all.json")));
    EXPECT_EQ(document["starts"].size(), 3u);
    struct stat info {};
    ASSERT_EQ(::stat(outside.File("all.json").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(fixture.dialogs.messages.size(), 1);
    EXPECT_TRUE(fixture.dialogs.messages[0].startsWith("書き出しました"));

    // A cancelled dialog writes nothing.
    Click(form.DataTab->ExportButton);
    EXPECT_EQ(fixture.dialogs.messages.size(), 1);
}

TEST_F(DataPage, ImportShowsTheSummaryThenBringsThePagesUpToDate) {
    WriteHer();
    const TDateTime today = Today();
    const std::string drip = "date,isCycleStart,note.value\n" + IsoOf(45056) + ",true,\n" +
                             IsoOf(45084) + ",true,\n" + IsoOf(today) + ",false,腹痛\n";
    WriteBytes(outside.File("drip.csv"), drip);
    TForm1& form = StartOnData();
    const std::string before = Files(fixture.dir.Path());

    // She reads the summary and cancels: nothing changes.
    fixture.dialogs.openPathAnswers = {QString::fromStdString(outside.File("drip.csv"))};
    fixture.dialogs.confirmAnswers = {false};
    Click(form.DataTab->ImportButton);
    ASSERT_EQ(fixture.dialogs.confirmations.size(), 1);
    const QString summary = fixture.dialogs.confirmations[0];
    EXPECT_TRUE(summary.contains("drip の CSV")) << summary.toStdString();
    EXPECT_TRUE(summary.contains("新しい生理開始日: 2")) << summary.toStdString();
    EXPECT_TRUE(summary.contains("新しいメモ: 1")) << summary.toStdString();
    EXPECT_EQ(fixture.dialogs.confirmButtons[0], "読み込む");
    EXPECT_EQ(Files(fixture.dir.Path()), before);
    EXPECT_EQ(form.PastBox->count(), 2);

    // Then she goes ahead.
    fixture.dialogs.openPathAnswers = {QString::fromStdString(outside.File("drip.csv"))};
    fixture.dialogs.confirmAnswers = {true};
    Click(form.DataTab->ImportButton);
    EXPECT_TRUE(fixture.dialogs.errors.isEmpty())
        << fixture.dialogs.errors.join("\n").toStdString();
    EXPECT_EQ(form.PastBox->count(), 4);
    EXPECT_EQ(form.S.AverageDays, 28);
    EXPECT_EQ(form.AveEdit->text(), "28");
    EXPECT_EQ(form.FutureBox->item(0)->text().toStdString(), DateToStr(45084));
    std::string text;
    EXPECT_EQ(FindMemo(form.S.Memos, today, text), 0);  // the month shown has the memo
    EXPECT_EQ(text, J("腹痛"));
    EXPECT_EQ(form.DataTab->BackupList->count(), 1) << "the home was backed up before the import";
}

TEST_F(DataPage, ABackupIntoAFreshWindowBringsItsSettingsToTheOptionsPage) {
    WriteBytes(outside.File("backup.json"), R"({
        "format": "pimvesk-backup", "version": 1, "exported": "2024-01-01T00:00:00Z",
        "settings": {"fixedAverage": true, "averageDays": 31, "periodDays": 5, "ovulationDay": 15,
            "colors": {"back": 255, "period": 1, "danger": 2, "date": 3, "saturday": 4, "holiday": 5},
            "categories": [{"name": "日記", "color": 10}, {"name": "通院", "color": 11},
                           {"name": "体温", "color": 12}, {"name": "予定", "color": 13},
                           {"name": "その他", "color": 14}],
            "extra": {}},
        "starts": ["2023-03-15"], "memos": []})");
    TForm1& form = StartOnData();
    fixture.dialogs.openPathAnswers = {QString::fromStdString(outside.File("backup.json"))};
    fixture.dialogs.confirmAnswers = {true};
    Click(form.DataTab->ImportButton);
    EXPECT_TRUE(fixture.dialogs.confirmations.value(0).contains("設定"));
    EXPECT_TRUE(form.S.FixedAverage);
    EXPECT_EQ(form.S.AverageDays, 31);
    EXPECT_EQ(form.FixAveEdit->text(), "31");
    EXPECT_TRUE(form.FixAveEdit->isEnabled());
    EXPECT_FALSE(form.AveEdit->isEnabled());
    EXPECT_EQ(form.FixOvuEdit->text(), "15");
    EXPECT_EQ(form.FixPeriodEdit->text(), "5");
    EXPECT_EQ(form.CategoryEdits[1]->text(), "通院");
    EXPECT_EQ(form.S.CategoryNames[1], J("通院"));
    EXPECT_EQ(form.S.BackColor, 255);
    EXPECT_EQ(form.PastBox->count(), 1);
    TIniFile stored(fixture.SettingsPath());
    EXPECT_EQ(stored.ReadText("memo", "cat1", ""), J("日記"));
}

TEST_F(DataPage, BadInputShowsWhyAndChangesNothing) {
    WriteHer();
    WriteBytes(outside.File("list.txt"), "2023-01-05\n2023-02-30\n");
    TForm1& form = StartOnData();
    const std::string before = Files(fixture.dir.Path());
    fixture.dialogs.openPathAnswers = {QString::fromStdString(outside.File("list.txt"))};
    Click(form.DataTab->ImportButton);
    ASSERT_EQ(fixture.dialogs.errors.size(), 1);
    EXPECT_TRUE(fixture.dialogs.errors[0].contains("2 行目"))
        << fixture.dialogs.errors[0].toStdString();
    EXPECT_TRUE(fixture.dialogs.confirmations.isEmpty());
    EXPECT_EQ(Files(fixture.dir.Path()), before);
}

TEST_F(DataPage, AClosingAfterAChangeLeavesABackup) {
    WriteHer();
    {
        TForm1& form = StartOnData();
        EXPECT_EQ(form.DataTab->BackupList->count(), 0);
        ASSERT_TRUE(fixture.Close());
    }
    const std::string folder = BackupsFolderOf(fixture.SettingsPath());
    ASSERT_EQ(ListBackups(folder).size(), 1u);
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // Nothing changed in the next session: no second backup.
    fixture.Start();
    ASSERT_TRUE(fixture.Close());
    EXPECT_EQ(ListBackups(folder).size(), 1u);

    // A start added: a second one, listed newest first at the next start.
    TForm1& form = fixture.Start();
    form.S.Periods.push_back(45056);
    ASSERT_TRUE(fixture.Close());
    EXPECT_EQ(ListBackups(folder).size(), 2u);
    TForm1& again = fixture.Start();
    EXPECT_EQ(again.DataTab->BackupList->count(), 2);
    EXPECT_TRUE(fixture.dialogs.errors.isEmpty());
}

TEST_F(DataPage, RestoringABackupByMergingOrByReplacing) {
    WriteHer();
    TForm1& first = fixture.Start();
    ASSERT_TRUE(fixture.Close());  // backup A: the two starts
    (void)first;

    TForm1& form = StartOnData();
    // By mistake she deletes the first start, and adds another.
    form.S.Periods = {45028, 45100};
    form.FillPastBox();
    ASSERT_EQ(form.DataTab->BackupList->count(), 1);
    test::ClickLine(form.DataTab->BackupList, 0);

    // Merging brings the deleted start back and keeps the new one.
    fixture.dialogs.confirmAnswers = {true};
    Click(form.DataTab->RestoreMergeButton);
    EXPECT_EQ(form.S.Periods, (std::vector<TDateTime>{45000, 45028, 45100}));

    // Replacing, after she confirms, puts the backup's data in place; what
    // she had is backed up first.
    test::ClickLine(form.DataTab->BackupList,
                    form.DataTab->BackupList->count() - 1);  // the oldest: A
    const int backupsBefore = form.DataTab->BackupList->count();
    fixture.dialogs.confirmAnswers = {false};
    Click(form.DataTab->RestoreReplaceButton);
    EXPECT_EQ(form.S.Periods.size(), 3u) << "cancelled";
    fixture.dialogs.confirmAnswers = {true};
    Click(form.DataTab->RestoreReplaceButton);
    EXPECT_TRUE(fixture.dialogs.confirmButtons.contains("置き換える"));
    EXPECT_TRUE(fixture.dialogs.errors.isEmpty())
        << fixture.dialogs.errors.join("\n").toStdString();
    EXPECT_EQ(form.S.Periods, (std::vector<TDateTime>{45000, 45028}));
    EXPECT_EQ(form.PastBox->count(), 2);
    EXPECT_EQ(form.DataTab->BackupList->count(), backupsBefore + 1);
    LoadReport warnings;
    EXPECT_EQ(ReadHome(HomeFilesFor(fixture.SettingsPath()), warnings).Starts,
              (std::vector<int32_t>{45000, 45028}));
}

// The backup made before a replace or an import can be the only copy of what
// that removed or changed: it is kept however many backups follow, and the
// list says of each backup what it was made before.
TEST_F(DataPage, BackupsMadeBeforeAReplaceOrAnImportAreKeptAndSaySo) {
    WriteHer();
    fixture.Start();
    ASSERT_TRUE(fixture.Close());  // at a close: the two starts
    TForm1& form = StartOnData();
    form.S.Periods = {45028, 45100};
    SaveSettings(form.S);
    test::ClickLine(form.DataTab->BackupList, 0);
    fixture.dialogs.confirmAnswers = {true};
    Click(form.DataTab->RestoreReplaceButton);  // before: 45028 and 45100
    WriteBytes(outside.File("starts.txt"), "2023-06-01\n");
    fixture.dialogs.openPathAnswers = {QString::fromStdString(outside.File("starts.txt"))};
    fixture.dialogs.confirmAnswers = {true};
    Click(form.DataTab->ImportButton);  // before: the two starts again
    ASSERT_TRUE(fixture.dialogs.errors.isEmpty())
        << fixture.dialogs.errors.join("\n").toStdString();

    QListWidget* list = form.DataTab->BackupList;
    ASSERT_EQ(list->count(), 3);
    EXPECT_TRUE(list->item(0)->text().contains("読み込む前"))
        << list->item(0)->text().toStdString();
    EXPECT_TRUE(list->item(1)->text().contains("置き換える前"))
        << list->item(1)->text().toStdString();
    EXPECT_TRUE(list->item(2)->text().contains("閉じたとき"))
        << list->item(2)->text().toStdString();
    const std::string beforeImport = list->item(0)->data(Qt::UserRole).toString().toStdString();
    const std::string beforeReplace = list->item(1)->data(Qt::UserRole).toString().toStdString();

    // Eleven closes after a change, this month: the rule lets backups of
    // closes go, never these two.
    const std::string folder = BackupsFolderOf(fixture.SettingsPath());
    for (int i = 1; i <= 11; ++i) {
        form.S.Periods.push_back(45200 + 30 * i);
        SaveSettings(form.S);
        ASSERT_NE(BackUpHome(HomeFilesFor(fixture.SettingsPath()), folder, std::time(nullptr) + i),
                  "");
    }
    EXPECT_TRUE(test::Exists(beforeImport));
    EXPECT_TRUE(test::Exists(beforeReplace));
    EXPECT_EQ(nlohmann::json::parse(test::ReadBytes(beforeReplace))["starts"],
              (nlohmann::json{"2023-04-12", "2023-06-23"}));
}

// A backup holding what no home can hold (a memo of none of the five
// categories): the restore puts back the rest and names what it left out.
TEST_F(DataPage, WhatARestoreCannotPutBackIsNamed) {
    WriteBytes(BackupsFolderOf(fixture.SettingsPath()) + "pimvesk-20240101-120000.json",
               R"({"format": "pimvesk-backup", "version": 1, "settings": null,
                   "starts": ["2023-03-15"],
                   "memos": [{"date": "2023-03-16", "category": 0, "text": "頭痛"},
                             {"date": "2023-03-17", "category": 9, "text": "見えない"}]})");
    TForm1& form = StartOnData();
    test::ClickLine(form.DataTab->BackupList, 0);
    fixture.dialogs.confirmAnswers = {true};
    Click(form.DataTab->RestoreReplaceButton);
    ASSERT_TRUE(fixture.dialogs.errors.isEmpty())
        << fixture.dialogs.errors.join("\n").toStdString();
    EXPECT_EQ(form.S.Periods, (std::vector<TDateTime>{45000}));
    ASSERT_FALSE(fixture.dialogs.messages.isEmpty());
    const QString said = fixture.dialogs.messages.back();
    EXPECT_TRUE(said.contains("戻せなかったもの")) << said.toStdString();
    EXPECT_TRUE(said.contains("memos 項目 2: category は 0 から 4 の数です（「9」）"))
        << said.toStdString();
}

// She removes a backup she chose, after she confirms; cancelled, it stays.
TEST_F(DataPage, ABackupSheChoosesIsRemovedAfterSheConfirms) {
    WriteHer();
    fixture.Start();
    ASSERT_TRUE(fixture.Close());
    TForm1& form = StartOnData();
    WriteBytes(outside.File("starts.txt"), "2023-06-01\n");
    fixture.dialogs.openPathAnswers = {QString::fromStdString(outside.File("starts.txt"))};
    fixture.dialogs.confirmAnswers = {true};
    Click(form.DataTab->ImportButton);
    QListWidget* list = form.DataTab->BackupList;
    ASSERT_EQ(list->count(), 2);
    const std::string kept = list->item(0)->data(Qt::UserRole).toString().toStdString();
    test::ClickLine(list, 0);
    fixture.dialogs.confirmAnswers = {false};
    Click(form.DataTab->RemoveBackupButton);
    EXPECT_TRUE(test::Exists(kept)) << "cancelled";
    fixture.dialogs.confirmAnswers = {true};
    Click(form.DataTab->RemoveBackupButton);
    EXPECT_TRUE(fixture.dialogs.confirmButtons.contains("消す"));
    EXPECT_FALSE(test::Exists(kept));
    EXPECT_EQ(list->count(), 1);
    EXPECT_TRUE(fixture.dialogs.errors.isEmpty())
        << fixture.dialogs.errors.join("\n").toStdString();
}

// A backup with the reminder on, taken into an empty home: the option applies
// as if she had switched it on (the autostart entry is written); one with it
// off removes an entry left from before.
TEST(DataPageReminder, AReminderSettingTakenFromABackupApplies) {
    for (const bool remind : {true, false}) {
        test::FormFixture window;
        test::TempDir outside;
        const std::string autostart = ReminderAutostartPath(window.dir.File("config/autostart/"));
        if (!remind) {
            WriteReminderAutostart(window.dir.File("config/autostart/"));  // left from before
        }
        WriteBytes(outside.File("backup.json"), test::BackupWithReminder(remind));
        TForm1& form = window.Start();
        window.dialogs.openPathAnswers = {QString::fromStdString(outside.File("backup.json"))};
        window.dialogs.confirmAnswers = {true};
        Click(form.DataTab->ImportButton);
        EXPECT_EQ(form.S.Extra.Remind, remind);
        EXPECT_EQ(form.DataTab->RemindCheck->isChecked(), remind);
        EXPECT_EQ(test::Exists(autostart), remind) << "remind=" << remind;
        EXPECT_TRUE(window.dialogs.errors.isEmpty())
            << window.dialogs.errors.join("\n").toStdString();
    }
}

// A home copied in with umask 022 (folders 0755, files 0644) is made hers
// alone at start-up, and the data page says so once.
TEST_F(DataPage, AHomeReadableByAllIsMadePrivateAtStartUpAndSheIsTold) {
    WriteHer();
    WriteBytes(fixture.dir.File("data/2023_3.pim"), J("[45001]\r\ncategory=1\r\nmemo=頭痛\r\n"));
    for (const std::string& folder : {fixture.dir.Path(), fixture.dir.File("data")}) {
        ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    }
    for (const std::string& file : {fixture.SettingsPath(), fixture.dir.File("data/2023_3.pim")}) {
        ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    }
    const auto told = [](TForm1& form) {
        for (const QLabel* label : form.DataTab->findChildren<QLabel*>()) {
            if (label->text().contains("ほかのユーザー")) {
                return label->isVisibleTo(form.DataTab);
            }
        }
        return false;
    };
    TForm1& form = StartOnData();
    const auto mode = [](const std::string& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    };
    EXPECT_EQ(mode(fixture.dir.Path()), 0700u);
    EXPECT_EQ(mode(fixture.dir.File("data")), 0700u);
    EXPECT_EQ(mode(fixture.SettingsPath()), 0600u);
    EXPECT_EQ(mode(fixture.dir.File("data/2023_3.pim")), 0600u);
    EXPECT_TRUE(told(form));
    ASSERT_TRUE(fixture.Close());
    EXPECT_EQ(mode(fixture.SettingsPath()), 0600u) << "the save kept the old mode";

    // Nothing left to tighten: nothing more to say.
    TForm1& again = StartOnData();
    EXPECT_FALSE(told(again));
}

TEST_F(DataPage, AnImportThatFailsPartWaySaysWhatLandedAndAnotherTryCompletesIt) {
    WriteHer();
    // Two months of memos and a start: three files to write.
    WriteBytes(outside.File("sheet.csv"),
               "date,period_start,cycle_length,category,category_name,memo\r\n"
               "2023-01-10,,,1,,一月\r\n2023-02-10,,,1,,二月\r\n2023-05-10,1,,,,\r\n");
    TForm1& form = StartOnData();
    fixture.UseFaultyFiles();
    fixture.faulty.FailFrom(test::FaultyFileSystem::kRename, 2, ENOSPC);  // the first lands
    fixture.dialogs.openPathAnswers = {QString::fromStdString(outside.File("sheet.csv"))};
    fixture.dialogs.confirmAnswers = {true};
    Click(form.DataTab->ImportButton);
    ASSERT_EQ(fixture.dialogs.errors.size(), 1);
    const QString error = fixture.dialogs.errors[0];
    EXPECT_TRUE(error.contains("2023_2.pim に書き込めません")) << error.toStdString();
    EXPECT_TRUE(error.contains("書き込んだファイル")) << error.toStdString();
    EXPECT_TRUE(error.contains("2023_1.pim")) << error.toStdString();
    EXPECT_EQ(form.PastBox->count(), 2);

    fixture.faulty.Heal();
    fixture.dialogs.openPathAnswers = {QString::fromStdString(outside.File("sheet.csv"))};
    fixture.dialogs.confirmAnswers = {true};
    Click(form.DataTab->ImportButton);
    ASSERT_EQ(fixture.dialogs.confirmations.size(), 2);
    EXPECT_TRUE(fixture.dialogs.confirmations[1].contains("すでにある記録（重複）: 1"))
        << fixture.dialogs.confirmations[1].toStdString();
    EXPECT_EQ(fixture.dialogs.errors.size(), 1);
    EXPECT_EQ(form.PastBox->count(), 3);
    LoadReport warnings;
    EXPECT_EQ(ReadHome(HomeFilesFor(fixture.SettingsPath()), warnings).Memos.size(), 2u);
}

}  // namespace
}  // namespace pimvesk
