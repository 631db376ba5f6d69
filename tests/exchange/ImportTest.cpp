// Merging into her data: duplicates, conflicts, what is skipped, settings
// only into an empty home, whole-or-nothing per file, repeatable imports and
// bad input that changes nothing.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "HomeFixture.h"
#include "exchange/Dates.h"
#include "exchange/Files.h"
#include "exchange/Import.h"
#include "platform/DateTime.h"
#include "platform/Error.h"
#include "store/BodyStore.h"
#include "store/Memos.h"
#include "store/Settings.h"

namespace pimvesk {
namespace {

using test::HomeFixture;
using test::J;
using test::WriteBytes;

int32_t D(const char* iso) {
    return ParseIsoDate(iso).Day;
}

// A home with starts on 1998-07-18 and 1998-08-15 and a memo on 1998-08-20.
void WriteHer(const HomeFixture& home) {
    WriteBytes(home.Ini(),
               "[option]\r\nsetaverage=0\r\naverageday=28\r\nperiod=6\r\novuave=14\r\n"
               "[date]\r\n0=35994\r\n1=36022\r\ncount=2\r\n" +
                   J("[memo]\r\ncat1=日記\r\n"));
    WriteBytes(home.Month(1998, 8), J("[36027]\r\ncategory=0\r\nmemo=彼女のメモ\r\n"));
}

ImportPlan Plan(const HomeFixture& home, const std::string& source) {
    VeskState state;
    home.Open(state);
    return PrepareImport(source, state);
}

std::vector<std::string> Apply(const HomeFixture& home, const ImportPlan& plan) {
    VeskState state;
    home.Open(state);
    return ApplyImport(plan, state);
}

TEST(Import, MergesWithoutChangingWhatSheHas) {
    HomeFixture home;
    WriteHer(home);
    test::TempDir source;
    WriteBytes(source.File("in.csv"),
               "date,period_start,cycle_length,category,category_name,memo\r\n"
               "1998-08-15,1,,,,\r\n"            // her start: a duplicate
               "1998-09-12,1,,,,\r\n"            // new start
               "1998-09-12,1,,,,\r\n"            // the same again in the file
               "1998-08-20,,,1,,彼女のメモ\r\n"  // her memo, the same: a duplicate
               "1998-08-20,,,2,,別のメモ\r\n"    // a different memo that day: a conflict
               "1998-08-21,,,3,,新しい\r\n"      // new memo
               "1998-08-22,,,1,,絵文字😀\r\n"     // not in CP932: skipped
               "1998-10-01,,,1,,\"一行目\r\n二行目\"\r\n");
    const ImportPlan plan = Plan(home, source.File("in.csv"));
    EXPECT_EQ(plan.NewStarts, (std::vector<int32_t>{D("1998-09-12")}));
    ASSERT_EQ(plan.NewMemos.size(), 2u);
    EXPECT_EQ(plan.NewMemos[0], (MemoRecord{D("1998-08-21"), 2, J("新しい")}));
    EXPECT_EQ(plan.NewMemos[1], (MemoRecord{D("1998-10-01"), 0, J("一行目 二行目")}));
    EXPECT_EQ(plan.Duplicates, 3u);
    EXPECT_EQ(plan.Conflicts, 1u);
    ASSERT_EQ(plan.Skipped.size(), 1u);
    EXPECT_NE(plan.Skipped[0].find("1998/08/22"), std::string::npos);
    EXPECT_FALSE(plan.Settings);
    const std::string summary = ImportSummary(plan);
    EXPECT_NE(summary.find("新しい生理開始日: 1"), std::string::npos) << summary;
    EXPECT_NE(summary.find("新しいメモ: 2"), std::string::npos) << summary;

    const auto written = Apply(home, plan);
    EXPECT_EQ(written,
              (std::vector<std::string>{home.Month(1998, 8), home.Month(1998, 10), home.Ini()}));
    LoadReport warnings;
    const Holdings after = ReadHome(home.Files(), warnings);
    EXPECT_EQ(after.Starts, (std::vector<int32_t>{35994, 36022, D("1998-09-12")}));
    ASSERT_EQ(after.Memos.size(), 3u);
    EXPECT_EQ(after.Memos[0], (MemoRecord{36027, 0, J("彼女のメモ")}));
    EXPECT_EQ(after.Settings->CategoryNames[0], J("日記"));
    EXPECT_EQ(after.Settings->AverageDays, 28);  // (28 + 28) / 2, brought up to date

    // The same import again finds everything there and writes nothing.
    const std::string before = test::Snapshot(home.dir.Path());
    const ImportPlan again = Plan(home, source.File("in.csv"));
    EXPECT_TRUE(again.ChangesNothing());
    EXPECT_TRUE(Apply(home, again).empty());
    EXPECT_EQ(test::Snapshot(home.dir.Path()), before);
}

TEST(Import, SettingsComeOnlyIntoAHomeWithoutASettingsFile) {
    test::TempDir source;
    WriteBytes(source.File("win/PIMVESK.ini"),
               J("[option]\r\nsetaverage=1\r\naverageday=31\r\n[date]\r\n0=36022\r\ncount=1\r\n"
                 "[color]\r\nback=255\r\n[memo]\r\ncat1=日記\r\n"));

    HomeFixture empty;
    const ImportPlan taken = Plan(empty, source.File("win"));
    ASSERT_TRUE(taken.Settings);
    Apply(empty, taken);
    VeskState state;
    empty.Open(state);
    EXPECT_TRUE(state.FixedAverage);
    EXPECT_EQ(state.AverageDays, 31);
    EXPECT_EQ(state.BackColor, 255);
    EXPECT_EQ(state.CategoryNames[0], J("日記"));

    HomeFixture hers;
    WriteHer(hers);
    const ImportPlan kept = Plan(hers, source.File("win"));
    EXPECT_FALSE(kept.Settings);
    Apply(hers, kept);
    VeskState mine;
    hers.Open(mine);
    EXPECT_FALSE(mine.FixedAverage);
    EXPECT_EQ(mine.BackColor, 0xFFFFFF);
    EXPECT_EQ(mine.CategoryNames[0], J("日記"));
}

// Her temperatures and signs: what she has stays, each reading and sign on
// its own; the summary counts them.
TEST(Import, TemperaturesAndSignsMergeWithoutChangingHers) {
    HomeFixture home;
    WriteHer(home);
    const int32_t first = D("1998-08-20");
    {
        VeskState state;
        home.Open(state);
        BodyDay hers;
        hers.Temperature = TemperatureReading{3642, Disturbance::kNone, 400};
        hers.Bleed = Bleeding::kLight;
        PutBodyDay(state, first, hers);
    }
    const std::string bodyFile = home.dir.File("body/1998_8.ini");
    const std::string herBytes = test::ReadBytes(bodyFile);
    test::TempDir source;
    WriteBytes(source.File("drip.csv"),
               "date,isCycleStart,temperature.value,temperature.time,bleeding.value,"
               "mucus.value,sex.partner\n"
               "1998-08-20,false,36.42,07:30,2,4,\n"  // her reading (another time): a duplicate;
                                                      // another bleeding: a conflict; new mucus
               "1998-08-21,false,36.50,,,,true\n"     // a new reading and a new sign
               "1998-08-22,false,43.10,,,,\n"         // out of range: skipped
               "1998-08-21,false,36.55,,,,\n"         // the same day again: a conflict
               "1998-09-01,false,36.70,,,,\n");
    const ImportPlan plan = Plan(home, source.File("drip.csv"));
    EXPECT_EQ(plan.NewReadings, 2u);
    EXPECT_EQ(plan.NewSigns, 2u);
    EXPECT_EQ(plan.BodyConflicts, 2u);
    EXPECT_EQ(plan.Duplicates, 1u);
    ASSERT_EQ(plan.Skipped.size(), 1u);
    EXPECT_NE(plan.Skipped[0].find("1998/08/22 の体温 43.10"), std::string::npos)
        << plan.Skipped[0];
    ASSERT_EQ(plan.NewBody.size(), 3u);
    const BodyDay& merged = plan.NewBody.at(first);
    EXPECT_EQ(merged.Temperature, (TemperatureReading{3642, Disturbance::kNone, 400}));
    EXPECT_EQ(merged.Bleed, Bleeding::kLight);
    EXPECT_EQ(merged.Discharge, Mucus::kStretchy);
    const std::string summary = ImportSummary(plan);
    EXPECT_NE(summary.find("新しい基礎体温: 2"), std::string::npos) << summary;
    EXPECT_NE(summary.find("しるし（出血・おりもの・性交・排卵検査薬・服薬・通院）: 2"),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find("同じ日に別の体温かしるしがある（今の記録を残します）: 2"),
              std::string::npos)
        << summary;

    VeskState state;
    home.Open(state);
    LoadReport report;
    ReadBodyDays(state, first, first, report);
    ASSERT_FALSE(state.Body.Days.empty());
    const auto written = ApplyImport(plan, state);
    // Bleeding on 8/20 after a day without is also a period of drip's: a new start.
    EXPECT_EQ(plan.NewStarts, (std::vector<int32_t>{first}));
    EXPECT_EQ(written,
              (std::vector<std::string>{bodyFile, home.dir.File("body/1998_9.ini"), home.Ini()}));
    EXPECT_TRUE(state.Body.Days.empty());  // read again when next needed
    LoadReport warnings;
    const Holdings after = ReadHome(home.Files(), warnings);
    ASSERT_EQ(after.Body.size(), 3u);
    EXPECT_EQ(after.Body.at(first), merged);
    EXPECT_EQ(after.Body.at(first + 1).Temperature->Hundredths, 3650);
    EXPECT_EQ(after.Body.at(first + 1).Sex, Intercourse::kYes);
    EXPECT_NE(test::ReadBytes(bodyFile).find("[36027]\r\ntemp=36.42\r\ntime=06:40\r\n"
                                             "bleeding=light\r\nmucus=stretchy\r\n"),
              std::string::npos)
        << test::ReadBytes(bodyFile) << " was " << herBytes;

    // Again: everything is there, nothing is written.
    const std::string before = test::Snapshot(home.dir.Path());
    const ImportPlan again = Plan(home, source.File("drip.csv"));
    EXPECT_TRUE(again.ChangesNothing());
    EXPECT_TRUE(Apply(home, again).empty());
    EXPECT_EQ(test::Snapshot(home.dir.Path()), before);
}

// A start the calendar cannot place, or one that has not come yet, would wreck
// the average (a start in 1800 made it 20,475 days): skipped with its reason,
// and nothing of it is written.
TEST(Import, StartsBefore1900OrAfterTodayAreSkippedWithTheirReason) {
    const int32_t today = static_cast<int32_t>(WholeDay(Today()));
    const std::string tomorrow = IsoDate(today + 1);
    HomeFixture home;
    WriteHer(home);
    test::TempDir source;
    WriteBytes(source.File("starts.txt"), "1800-01-01\n1899-12-31\n1900-01-01\n1998-09-12\n" +
                                              IsoDate(today) + "\n" + tomorrow + "\n9999-12-31\n");
    const ImportPlan plan = Plan(home, source.File("starts.txt"));
    EXPECT_EQ(plan.NewStarts, (std::vector<int32_t>{D("1900-01-01"), D("1998-09-12"), today}));
    const std::vector<std::string> skipped = {
        "1800/01/01 の生理開始日は1900/01/01 より前のため読み込みません（1 行目）",
        "1899/12/31 の生理開始日は1900/01/01 より前のため読み込みません（2 行目）",
        ShortDate(today + 1) + " の生理開始日は今日より後のため読み込みません（6 行目）",
        "9999/12/31 の生理開始日は今日より後のため読み込みません（7 行目）"};
    EXPECT_EQ(plan.Skipped, skipped);
    const std::string summary = ImportSummary(plan);
    EXPECT_NE(summary.find("読み込めないもの（スキップ）: 4"), std::string::npos) << summary;
    EXPECT_NE(summary.find(skipped[0]), std::string::npos) << summary;

    // One start in 1800 alone: nothing to write, and her average stays.
    WriteBytes(source.File("old.txt"), "1800-01-01\n");
    const std::string before = test::Snapshot(home.dir.Path());
    const ImportPlan old = Plan(home, source.File("old.txt"));
    EXPECT_TRUE(old.ChangesNothing());
    EXPECT_TRUE(Apply(home, old).empty());
    EXPECT_EQ(test::Snapshot(home.dir.Path()), before);
}

// A home whose backup is bigger than an import takes from elsewhere can still
// be put back from it: the limit for her own backups follows their size.
TEST(Import, HerOwnBackupIsReadWhateverItsSize) {
    HomeFixture home;
    WriteHer(home);
    const std::string document =
        R"({"format": "pimvesk-backup", "version": 1, "settings": null,
            "starts": ["2023-01-05"], "memos": []})";
    const std::string big = document + std::string(kMaxInputBytes, ' ');
    const std::string own = home.Home() + "backups/pimvesk-20240101-120000.json";
    WriteBytes(own, big);
    const ImportPlan plan = Plan(home, own);
    EXPECT_EQ(plan.NewStarts, (std::vector<int32_t>{D("2023-01-05")}));

    test::TempDir elsewhere;
    WriteBytes(elsewhere.File("pimvesk-20240101-120000.json"), big);
    EXPECT_THROW(Plan(home, elsewhere.File("pimvesk-20240101-120000.json")), Error);
}

// Fails every write of one month file: the months before it and after the
// failure stay as they were or land whole, and running again completes it.
class FailingFor : public FileSystem {
public:
    explicit FailingFor(std::string name) : name_(std::move(name)) {}
    int CreateFile(const std::string& path, mode_t mode, int& fd) override {
        if (!healed && path.find(name_) != std::string::npos) {
            return ENOSPC;
        }
        return FileSystem::CreateFile(path, mode, fd);
    }
    bool healed = false;

private:
    std::string name_;
};

TEST(Import, AFailurePartWayNamesWhatWasWrittenAndARepeatCompletesIt) {
    HomeFixture home;
    WriteHer(home);
    test::TempDir source;
    WriteBytes(source.File("list.csv"),
               "date,period_start,cycle_length,category,category_name,memo\r\n"
               "1998-07-01,,,1,,七月\r\n1998-09-01,1,,1,,九月\r\n1998-10-01,,,1,,十月\r\n");
    FailingFor failing("1998_9.pim");
    VeskState state;
    OpenDefaultState(state, home.Ini(), failing);
    LoadReport report;
    LoadSettings(state, report);
    const ImportPlan plan = PrepareImport(source.File("list.csv"), state);
    try {
        ApplyImport(plan, state);
        ADD_FAILURE() << "the write could not fail";
    } catch (const Error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("1998_9.pim に書き込めません"), std::string::npos) << message;
        EXPECT_NE(message.find("書き込んだファイル:\n  " + home.Month(1998, 7)), std::string::npos)
            << message;
    }
    EXPECT_TRUE(test::Exists(home.Month(1998, 7)));
    EXPECT_FALSE(test::Exists(home.Month(1998, 9)));
    EXPECT_FALSE(test::Exists(home.Month(1998, 10)));

    const ImportPlan rest = Plan(home, source.File("list.csv"));
    EXPECT_EQ(rest.Duplicates, 1u);  // July's memo landed the first time
    EXPECT_EQ(rest.NewMemos.size(), 2u);
    Apply(home, rest);
    LoadReport warnings;
    const Holdings after = ReadHome(home.Files(), warnings);
    EXPECT_EQ(after.Memos.size(), 4u);
    EXPECT_EQ(after.Starts.size(), 3u);
}

std::string Repeated(std::string_view piece, size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

struct BadInput {
    const char* name;
    std::string fileName;
    std::string bytes;  // written as the file, unless it is a folder case
    const char* message;
};

TEST(Import, BadInputChangesNothingAndSaysWhereAndWhy) {
    const std::string header = "date,period_start,cycle_length,category,category_name,memo\r\n";
    const BadInput cases[] = {
        {"not a known format", "x.txt", "hello world\r\n", "知らない形式のファイルです"},
        {"unknown CSV", "x.csv", "a,b\r\n1,2\r\n", "知らない形式の CSV です"},
        {"unknown JSON", "x.json", "{\"a\": 1}", "知らない形式の JSON です"},
        {"truncated JSON", "x.json", "{\"format\": \"pimvesk-backup\",\n \"starts\": [",
         "2 行目: JSON が途中で切れています"},
        {"invalid JSON", "x.json", "[\n{\"date\": 2023-01-01}]",
         "2 行目: JSON として正しくありません"},
        {"a number no reading holds", "x.json", "[{\"date\": 1e999}]",
         "JSON として正しくありません"},
        {"truncated CSV", "x.csv", header + "1998-08-15,,,1,,\"open\r\n",
         "2 行目: 引用符が閉じられていません"},
        {"a date that does not exist", "x.csv", header + "1998-08-15,1,,,,\r\n2023-02-29,1,,,,\r\n",
         "3 行目: 「2023-02-29」という日はありません"},
        {"a date that does not exist in a list", "x.txt", "2023-01-05\n2023/2/30\n",
         "2 行目: 「2023/2/30」という日はありません"},
        {"a bad entry in a backup", "x.json",
         R"({"format": "pimvesk-backup", "version": 1, "settings": null,
             "starts": ["2023-01-05", "2023-13-01"], "memos": []})",
         "starts 項目 2: 「2023-13-01」という日はありません"},
        {"a bad date in Clue's file", "m.json", R"([{"date": "2023-02-30", "type": "period"}])",
         "項目 1: 「2023-02-30」という日はありません"},
        {"a binary file", "x.bin", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16),
         "テキストファイルではありません"},
        {"a damaged gzip", "x.gz", test::Gzip("[{\"eventdate\": \"20230101\"}]").substr(0, 20),
         "gzip が壊れているか、途中で切れています"},
        {"an empty file", "x.txt", "", "空のファイルです"},
        // What a reader builds stays bounded whatever a small file inflates to.
        {"a gzip of a JSON of too many values", "x.gz",
         test::Gzip("[" + Repeated("{},", 1000000) + "{}]"), "値が多すぎます（100 万個まで"},
        {"a gzip of a CSV of commas", "x.gz", test::Gzip(std::string(1000000, ',')),
         "欄が多すぎます（100 万個まで"},
        {"a list of too many dates", "x.txt", Repeated("2023-01-05\n", 1000001),
         "記録が多すぎます（100 万件まで"},
    };
    for (const BadInput& c : cases) {
        HomeFixture home;
        WriteHer(home);
        test::TempDir source;
        WriteBytes(source.File(c.fileName), c.bytes);
        const std::string before = test::Snapshot(home.dir.Path());
        try {
            Plan(home, source.File(c.fileName));
            ADD_FAILURE() << c.name << ": read without complaint";
        } catch (const Error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(source.File(c.fileName)), std::string::npos)
                << c.name << ": " << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
        }
        EXPECT_EQ(test::Snapshot(home.dir.Path()), before) << c.name;
    }
}

// Text from a file that a message quotes reaches her terminal or a box:
// control characters there (a clipboard write, a cleared screen) are shown
// escaped, never sent as they are.
TEST(Import, ControlCharactersFromTheFileAreShownEscaped) {
    const std::string header = "date,period_start,cycle_length,category,category_name,memo\r\n";
    // A clipboard write, a screen clear and U+009B (CSI in one character).
    const std::string evil = "\x1B]52;c;aGk=\x07\x1B[2J\xC2\x9B";
    struct Case {
        const char* name;
        std::string bytes;
        const char* shown;
    };
    const Case cases[] = {
        {"the first line of a list", evil + "\n2023-01-05\n",
         "\\x1B]52;c;aGk=\\x07\\x1B[2J\\u009B"},
        {"a later line of a list", "2023-01-05\n2023-01-\x1B[2J\n", "2023-01-\\x1B[2J"},
        {"period_start", header + "2023-01-05,\x1B[31m,,,,\r\n", "\\x1B[31m"},
        {"a category", header + "2023-01-05,,,\x1B[2J,,x\r\n", "\\x1B[2J"},
        {"a date in Clue's file", R"([{"date": "\u001b[2J", "type": "period"}])", "\\x1B[2J"},
        {"a line break in a quoted value", header + "\"2023-01-05\r\n\x1B[2J\",1,,,,\r\n",
         "2023-01-05\\x0D\\x0A\\x1B[2J"},
    };
    for (const Case& c : cases) {
        HomeFixture home;
        test::TempDir source;
        WriteBytes(source.File("in.txt"), c.bytes);
        try {
            Plan(home, source.File("in.txt"));
            ADD_FAILURE() << c.name << ": read without complaint";
        } catch (const Error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.shown), std::string::npos) << c.name << ": " << message;
            EXPECT_EQ(message.find_first_of(std::string("\x1B\x07\r\n\0", 5)), std::string::npos)
                << c.name << ": " << message;
            EXPECT_EQ(message.find("\xC2\x9B"), std::string::npos) << c.name;
        }
    }
    // A memo that is skipped is quoted in the summary: the same there.
    HomeFixture home;
    test::TempDir source;
    WriteBytes(source.File("in.csv"), header + "2023-01-05,,,1,,😀" + evil + "\r\n");
    const ImportPlan plan = Plan(home, source.File("in.csv"));
    ASSERT_EQ(plan.Skipped.size(), 1u);
    EXPECT_NE(plan.Skipped[0].find("😀\\x1B]52;c;aGk=\\x07\\x1B[2J\\u009B"), std::string::npos)
        << plan.Skipped[0];
    EXPECT_EQ(ImportSummary(plan).find('\x1B'), std::string::npos);
}

TEST(Import, FilesThatCannotBeTakenChangeNothing) {
    HomeFixture home;
    WriteHer(home);
    test::TempDir source;
    // 100 MB, sparse: refused by its size before anything is read.
    {
        const std::string big = source.File("big.csv");
        WriteBytes(big, "");
        ASSERT_EQ(::truncate(big.c_str(), 100 << 20), 0);
    }
    std::filesystem::create_directories(source.File("folder/data"));
    // The Windows program's folder, its settings file 100 MB (sparse).
    WriteBytes(source.File("windows/PIMVESK.INI"), "");
    ASSERT_EQ(::truncate(source.File("windows/PIMVESK.INI").c_str(), 100 << 20), 0);
    // A socket: open() fails on it for everyone, root included.
    const std::string socketPath = source.File("unreadable.txt");
    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // A named pipe nobody writes to: opening it must not wait for a writer.
    const std::string pipePath = source.File("pipe.csv");
    ASSERT_EQ(::mkfifo(pipePath.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string path;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"a named pipe", pipePath, "を読み込めません"},
        {"a 100 MB file", source.File("big.csv"), "大きすぎます"},
        {"a folder without PIMVESK.ini", source.File("folder"), "PIMVESK.ini がないフォルダーです"},
        {"a folder whose settings file is 100 MB", source.File("windows"), "大きすぎます"},
        {"a path that does not exist", source.File("missing.json"), "を読み込めません"},
        {"an unreadable file", socketPath, "を読み込めません"},
    };
    const std::string before = test::Snapshot(home.dir.Path());
    for (const Case& c : cases) {
        try {
            Plan(home, c.path);
            ADD_FAILURE() << c.name;
        } catch (const Error& error) {
            EXPECT_NE(std::string(error.what()).find(c.path), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << c.name << ": " << error.what();
        }
        EXPECT_EQ(test::Snapshot(home.dir.Path()), before) << c.name;
    }
    ::close(socketFd);
}

}  // namespace
}  // namespace pimvesk
