// `pimvesk temp` while the window runs, in one process: the reading goes over
// the instance socket to the window, which records it, shows it on the 体温
// page and answers what it did.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <future>

#include "PageDrive.h"
#include "app/Program.h"
#include "platform/DateTime.h"
#include "store/BodyStore.h"
#include "support/FormFixture.h"
#include "ui/TemperaturePage.h"

namespace pimvesk {
namespace {

std::optional<TempAnswer> Hand(const QString& path, const TempRequest& request) {
    auto answer = std::async(std::launch::async,
                             [&] { return AskRunningInstanceToRecord(path, request, 5000); });
    while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
        QApplication::processEvents();
    }
    return answer.get();
}

TEST(TempHandOver, TheWindowRecordsTheReadingShowsItAndAnswers) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    const QString path = QString::fromStdString(fixture.dir.File(".socket"));
    InstanceServer server(
        path, [](const ShowRequest&) { return true; },
        [&form](const TempRequest& request) { return RecordHandedReading(form, request); });
    ASSERT_TRUE(server.Listening());
    const int32_t yesterday = static_cast<int32_t>(WholeDay(Today())) - 1;
    const QString date = QString::fromStdString(DateToStr(yesterday)).replace('/', '-');

    const auto answer = Hand(path, {"36,42", date, "sleep"});
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->recorded);
    const QString said =
        QString::fromStdString(DateToStr(yesterday)) +
        QString::fromUtf8(" の基礎体温 36.42 ℃ を記録しました（寝不足のため判定に使いません）");
    EXPECT_EQ(answer->message, said);
    // Recorded in her file and in the window's record alike.
    EXPECT_EQ(BodyDayOf(form.S, yesterday).Temperature,
              (TemperatureReading{3642, Disturbance::kShortSleep, std::nullopt}));
    VeskState fresh;
    OpenDefaultState(fresh, fixture.SettingsPath());
    LoadReport report;
    ReadBodyDays(fresh, yesterday, yesterday, report);
    EXPECT_EQ(BodyDayOf(fresh, yesterday), BodyDayOf(form.S, yesterday));
    // Shown: the 体温 page on that day, saying what it did.
    TemperaturePage& page = *form.TemperatureTab;
    EXPECT_EQ(form.PageControl1->currentWidget(), &page);
    EXPECT_EQ(page.ShownDay(), yesterday);
    EXPECT_EQ(page.TemperatureEdit->text(), "36.42");
    EXPECT_EQ(page.StatusLabel->text(), said);

    // A value the window refuses is answered with the reason, nothing written.
    const auto refused = Hand(path, {"44.5", "", ""});
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->recorded);
    EXPECT_TRUE(refused->message.contains(QString::fromUtf8("「44.5」")))
        << refused->message.toStdString();
    EXPECT_FALSE(BodyDayOf(form.S, yesterday + 1).Temperature);
    EXPECT_TRUE(fixture.dialogs.errors.isEmpty());
}

// Her file that cannot be written: the window says why, in the answer and on
// the page, and never in a box that would keep the command waiting.
TEST(TempHandOver, AWriteThatFailsIsAnsweredWithTheReason) {
    test::FormFixture fixture;
    TForm1& form = fixture.Start();
    fixture.UseFaultyFiles();
    fixture.faulty.FailFrom(test::FaultyFileSystem::kCreate, 1, ENOSPC);
    const QString path = QString::fromStdString(fixture.dir.File(".socket"));
    InstanceServer server(
        path, [](const ShowRequest&) { return true; },
        [&form](const TempRequest& request) { return RecordHandedReading(form, request); });
    const auto answer = Hand(path, {"36.5", "", ""});
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->recorded);
    EXPECT_TRUE(answer->message.contains(QString::fromUtf8("書き込めません")))
        << answer->message.toStdString();
    EXPECT_EQ(form.TemperatureTab->StatusLabel->text(), answer->message);
    EXPECT_FALSE(BodyDayOf(form.S, static_cast<int32_t>(WholeDay(Today()))).Temperature);
    EXPECT_TRUE(fixture.dialogs.errors.isEmpty());
}

}  // namespace
}  // namespace pimvesk
