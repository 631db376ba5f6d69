// pimvesk temp and pimvesk stats as whole processes on a data home.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/RunProcess.h"
#include "support/TestFiles.h"

namespace pimvesk {
namespace {

// Each Home is an empty temporary XDG_DATA_HOME. The program keeps its data under pimvesk/ inside
// it, and Run starts the built executable with that environment.
struct Home {
    test::TempDir dir;
    std::string Path() const { return dir.Path() + "/pimvesk/"; }
    test::ProcessResult Run(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), PIMVESK_EXE);
        test::ProcessOptions options;
        options.setEnv = {{"XDG_DATA_HOME", dir.Path()}};
        return test::RunProcess(arguments, options);
    }
    std::string Body(const char* month) const {
        const std::string path = Path() + "body/" + month + ".ini";
        // A month with no body file yet reads as an empty string.
        return test::Exists(path) ? test::ReadBytes(path) : "";
    }
};

// The cases run in order against one home. 3642 is read as hundredths and 36,5 uses a comma, and
// the last case corrects 12-01 from 36.42 to 36.40. The file shows day 2024-12-01 as section
// 45627, and the reason 寝不足 stored as sleep.
TEST(TempCommand, RecordsEachTypedFormAtOnce) {
    Home home;
    struct Case {
        std::vector<std::string> arguments;
        const char* said;
    };
    const Case cases[] = {
        {{"temp", "3642", "--date", "2024-12-01"}, "2024/12/01 の基礎体温 36.42 ℃ を記録しました"},
        {{"temp", "36.45", "--date", "2024-12-02", "--exclude", "fever"},
         "2024/12/02 の基礎体温 36.45 ℃ を記録しました（発熱のため判定に使いません）"},
        {{"temp", "36,5", "--date=2024-12-03", "--exclude", "寝不足"}, "（寝不足のため"},
        {{"temp", "36.40", "--date", "2024-12-01"},
         "2024/12/01 の基礎体温を 36.42 ℃ から 36.40 ℃ に直しました"},
    };
    for (const Case& c : cases) {
        const auto result = home.Run(c.arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.out.find(c.said), std::string::npos) << result.out;
    }
    EXPECT_EQ(home.Body("2024_12"),
              "[45627]\r\ntemp=36.40\r\n"
              "[45628]\r\ntemp=36.45\r\ndisturbed=fever\r\n"
              "[45629]\r\ntemp=36.50\r\ndisturbed=sleep\r\n");
    // Nothing but her temperatures: no settings file, no memo folder.
    EXPECT_EQ(test::ListDirectory(home.Path()), ".lock body");

    // Without --date, today.
    const auto today = home.Run({"temp", "36.6"});
    EXPECT_EQ(today.exitCode, 0) << today.err;
    EXPECT_NE(today.out.find(" 36.60 ℃ を記録しました"), std::string::npos) << today.out;
}

// A value or date that cannot be taken exits with 1 and a usage error exits with 2; both print
// only to stderr and create no body folder.
TEST(TempCommand, RefusesWhatItCannotTakeNamingItAndWritesNothing) {
    Home home;
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        const char* said;
    };
    const Case cases[] = {
        {{"temp", "43.10"}, 1, "体温「43.10」は 34.00〜42.00 ℃ の範囲にないため記録できません"},
        {{"temp", "3399"}, 1, "体温「3399」（33.99 ℃）は 34.00〜42.00 ℃"},
        {{"temp", "abc"}, 1, "「abc」は体温として読めません"},
        {{"temp", "36.425"}, 1, "「36.425」は体温として読めません"},
        {{"temp", "36.4", "--date", "2026-02-30"}, 1, "「2026-02-30」という日はありません"},
        {{"temp", "36.4", "--date", "2999-01-01"}, 1, "2999-01-01 はまだ来ていない日です"},
        {{"temp", "36.4", "--exclude", "party"}, 1, "「party」という理由はありません"},
        {{"temp"}, 2, "使い方: pimvesk temp"},
        {{"temp", "36.4", "36.5"}, 2, "使い方: pimvesk temp"},
        {{"temp", "36.4", "--when", "now"}, 2, "使い方: pimvesk temp"},
    };
    for (const Case& c : cases) {
        const auto result = home.Run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.said << "\n" << result.err;
        EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
        EXPECT_TRUE(result.out.empty()) << result.out;
    }
    EXPECT_FALSE(test::Exists(home.Path() + "body"));
}

// Two cycles: the first with a regular shift, the current one with too few
// readings; a fever's reading left out.
void WriteCycles(const Home& home) {
    // Computed average mode, with two starts 28 days apart, 45717 and 45745, which the stats show
    // as 2025-03-01 and 2025-03-29.
    test::WriteBytes(home.Path() + "PIMVESK.ini",
                     "[option]\r\nsetaverage=0\r\naverageday=28\r\n"
                     "[date]\r\n0=45717\r\n1=45745\r\ncount=2\r\n");
    // The temperatures are in hundredths, one per day from 45717 to 45727; 3630 is written as
    // 36.30.
    const int temps[] = {3630, 3620, 3642, 3635, 3625, 3630, 3650, 3655, 3661, 3665, 3670};
    std::string march;
    for (int i = 0; i < 11; ++i) {
        march += "[" + std::to_string(45717 + i) + "]\r\ntemp=" + std::to_string(temps[i] / 100) +
                 "." + std::to_string(temps[i] % 100) + "\r\n";
    }
    // A fever reading on day 45728 is excluded from the judgement and counted separately in the
    // text output.
    march += "[45728]\r\ntemp=38.10\r\ndisturbed=fever\r\n";
    test::WriteBytes(home.Path() + "body/2025_3.ini", march);
    // A .bak file beside the month must not be read as data.
    test::WriteBytes(home.Path() + "body/2025_3.ini.bak", "not read");
    // Two readings in the current cycle, one of them with an unreadable bleeding value that must
    // be reported.
    test::WriteBytes(home.Path() + "body/2025_4.ini",
                     "[45748]\r\ntemp=36.30\r\n[45749]\r\ntemp=36.35\r\nbleeding=bad\r\n");
}

TEST(StatsCommand, TheJsonHoldsEveryCycleOldestFirst) {
    Home home;
    WriteCycles(home);
    const auto result = home.Run({"stats", "--json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The value that does not read is reported, and the rest counts.
    EXPECT_NE(result.err.find("bleeding=bad"), std::string::npos) << result.err;
    const auto json = nlohmann::ordered_json::parse(result.out);
    ASSERT_EQ(json["cycles"].size(), 2u);
    const auto& first = json["cycles"][0];
    EXPECT_EQ(first["start"], "2025-03-01");
    EXPECT_EQ(first["length"], 28);
    EXPECT_EQ(first["temperature"]["readings"], 11);
    EXPECT_EQ(first["temperature"]["shift"],
              nlohmann::ordered_json::parse(R"({"first_high": "2025-03-07",
                  "complete": "2025-03-09", "coverline": 36.4, "rule": "regular"})"));
    EXPECT_EQ(first["temperature"]["low_mean"], 36.3);   // 3630.33
    EXPECT_EQ(first["temperature"]["high_mean"], 36.6);  // 3660.2
    EXPECT_EQ(first["temperature"]["high_days"], 22);    // 03-07 to 03-28
    const auto& current = json["cycles"][1];
    EXPECT_EQ(current["start"], "2025-03-29");
    EXPECT_TRUE(current["length"].is_null());
    EXPECT_EQ(current["temperature"]["readings"], 2);
    EXPECT_TRUE(current["temperature"]["shift"].is_null());
    EXPECT_TRUE(current["temperature"]["high_days"].is_null());
    // Only the cycle with a known length counts; the current one has none.
    EXPECT_EQ(json["cycle_count"], 1);
    EXPECT_EQ(json["mean_length"], 28.0);
    EXPECT_EQ(json["temperature"]["cycles_with_shift"], 1);
    EXPECT_EQ(json["temperature"]["high_days_mean"], 22.0);
    EXPECT_EQ(json["temperature"]["difference_mean"], 0.3);
    // ordered_json keeps the output's key order, so this checks the order of the top-level keys,
    // not just which keys are present.
    std::vector<std::string> keys;
    for (const auto& item : json.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"cycles", "cycle_count", "mean_length", "median_length",
                                        "shortest", "longest", "deviation", "recent_mean",
                                        "cycle_day", "next_start", "days_to_next", "temperature"}));
}

TEST(StatsCommand, TheTextInJapanese) {
    Home home;
    WriteCycles(home);
    const auto result = home.Run({"stats"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    for (const char* said :
         {"周期の数: 1", "平均: 28.0 日", "基礎体温", "体温の上昇が見つかった周期: 1",
          "2025/03/01 からの周期（28 日）", "体温の記録 11 件（ほかに判定に使わない記録 1 件）",
          "高温期の始まり 2025/03/07（周期 7 日目）",
          "確定 2025/03/09（周期 9 日目）（基本ルール）", "カバーライン 36.40 ℃",
          "低温期の平均 36.30 ℃、高温期の平均 36.60 ℃（差 0.30 ℃）", "高温期 22 日",
          "2025/03/29 からの周期（今の周期）"}) {
        EXPECT_NE(result.out.find(said), std::string::npos) << said << "\n" << result.out;
    }

    // A fresh home has no starts: stats still exits with 0 and says so, while an unknown option
    // such as --csv exits with 2.
    Home empty;
    const auto none = empty.Run({"stats"});
    EXPECT_EQ(none.exitCode, 0) << none.err;
    EXPECT_NE(none.out.find("生理の開始日がまだ記録されていません"), std::string::npos) << none.out;
    EXPECT_EQ(empty.Run({"stats", "--csv"}).exitCode, 2);
}

}  // namespace
}  // namespace pimvesk
