// Files no save of ours writes, as a broken disk, another editor or a hand
// edit may leave them. Each loads through the real loaders, the same way every
// time, without a crash or a sanitizer report; what each yields is stated in
// its row.
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "platform/Error.h"
#include "store/Memos.h"
#include "store/Settings.h"
#include "support/StateFixture.h"

namespace pimvesk {
namespace {

using test::J;
using test::ReadBytes;
using test::WriteBytes;

// Joins `times` copies of `piece`. Reserving the full size up front lets even the 10 MB rows grow
// in one allocation; zero copies gives an empty string.
std::string Repeat(std::string_view piece, size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// Puts the FF FE byte-order mark first, then follows each ASCII byte with a zero byte, so "[a"
// becomes FF FE 5B 00 61 00. It is right only for ASCII input, where each char is one 16-bit unit.
std::string Utf16Le(std::string_view ascii) {
    std::string bytes = "\xFF\xFE";
    for (char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// A 10 MB section of 1,000-byte lines that no loader reads.
std::string TenMegabytes() {
    // Each line is 5 + 993 + 2 = 1,000 bytes. Integer division gives 10,485,760 / 1,000 = 10,485
    // lines, so the section body is 10,485,000 bytes.
    const std::string line = "junk=" + std::string(993, 'x') + "\r\n";
    return "[junk]\r\n" + Repeat(line, 10 * 1024 * 1024 / line.size());
}

// A literal with NULs in it, whole.
template <size_t N>
std::string Bytes(const char (&literal)[N]) {
    // N counts the literal's closing NUL, so N - 1 keeps every byte, including NULs inside the
    // literal. A `const char*` constructor would stop at the first one. For example, "a\0b" gives
    // 3 bytes.
    return std::string(literal, N - 1);
}

// Every section gets the same header, but its body ends with its index, so body "ovuave=1" becomes
// ovuave=10, ovuave=11 and so on. A row can then tell which copy won: the first copy yields 10,
// and "memo=v" yields "v0".
std::string DuplicateSections(const char* name, size_t count, const char* body) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text += std::string("[") + name + "]\r\n" + body + std::to_string(i) + "\r\n";
    }
    return text;
}

// One row of the settings table: the bytes written as the whole settings file, then what loading
// them must yield.
struct SettingsCase {
    const char* name;
    std::string bytes;
    // What it yields:
    int32_t ovulationDay;
    std::vector<TDateTime> starts;
    std::string category1;  // "" for the default name
    std::string report;     // part of the one message reported, "" for none
    bool saves;             // whether a save may write over it
};

// `state` and `fs` are not declared here; they come from `test::StateFixture`. Each helper below
// loads through them and leaves `state` as the loaders left it.
class HostileFiles : public ::testing::Test, protected test::StateFixture {
protected:
    struct Settings {
        int32_t ovulationDay;
        std::vector<TDateTime> starts;
        std::string category1;
        std::vector<std::string> report;
        // The defaulted comparison lets a second load be checked against the first in one
        // expectation.
        bool operator==(const Settings&) const = default;
    };
    // Opens a fresh state on the same settings path and file system and loads the settings into
    // it, collecting messages. It then moves the fresh state into `state`, so later saves and
    // month loads work on what was just loaded.
    Settings LoadSettings() {
        VeskState fresh;
        OpenDefaultState(fresh, state.IniPath, fs);
        LoadReport report;
        pimvesk::LoadSettings(fresh, report);
        // The snapshot copies the fields out of `fresh` before the move below leaves `fresh`
        // unspecified.
        Settings settings{fresh.OvulationDay, fresh.Periods, fresh.CategoryNames[0],
                          report.Messages()};
        state = std::move(fresh);
        return settings;
    }

    struct Month {
        MemoList memos;
        std::vector<std::string> report;
        // Only each memo's Date, Category and Text take part, plus the messages in order; any
        // other memo field is ignored.
        bool operator==(const Month& other) const {
            if (memos.size() != other.memos.size() || report != other.report) {
                return false;
            }
            for (size_t i = 0; i < memos.size(); ++i) {
                if (memos[i].Date != other.memos[i].Date ||
                    memos[i].Category != other.memos[i].Category ||
                    memos[i].Text != other.memos[i].Text) {
                    return false;
                }
            }
            return true;
        }
    };
    Month LoadAugust() {
        // Viewing August 1998 makes LoadMonthMemos read the file that MonthFile(1998, 8) names,
        // the one the month rows write.
        state.ViewDate = EncodeDate(1998, 8, 1);
        LoadReport report;
        LoadMonthMemos(state, report);
        return {state.Memos, report.Messages()};
    }
};

// Each row is written, loaded twice and checked for the same result, then either saved and
// reloaded or shown to refuse the save.
TEST_F(HostileFiles, SettingsFiles) {
    const SettingsCase cases[] = {
        {"double-byte character cut at the end: the lone lead byte is kept as stored",
         "[option]\r\novuave=20\r\n[memo]\r\ncat1=" + J("仕事") + "\x83",
         20,
         {},
         J("仕事") + "\x83",
         "",
         true},
        {"NULs: a number with a NUL is no number; a header behind NULs is no header, so the "
         "starts under it fall into [option] and none loads",
         Bytes("[option]\r\novuave=2\0"
               "0\r\nperiod=7\r\n\0\0[date]\r\ncount=1\r\n0=1\r\n"),
         14,
         {},
         "",
         "",
         true},
        {"UTF-8 byte-order mark: read past, the first section found",
         "\xEF\xBB\xBF[option]\r\novuave=20\r\n",
         20,
         {},
         "",
         "",
         true},
        {"UTF-16LE byte-order mark: not CP932, reported, defaults, never saved over",
         Utf16Le("[option]\r\novuave=20\r\n"),
         14,
         {},
         "",
         "（CP932 でない文字コードのファイルです）",
         false},
        {"CR-only lines: read as lines",
         "[option]\rovuave=20\r[date]\rcount=2\r0=35994\r1=36022\r",
         20,
         {35994, 36022},
         "",
         "",
         true},
        {"a 10 MB file: read whole, its unknown section ignored",
         "[option]\r\novuave=20\r\n" + TenMegabytes() + "[date]\r\ncount=1\r\n0=36022\r\n",
         20,
         {36022},
         "",
         "",
         true},
        {"a 100,000-character line: the value comes back whole",
         "[memo]\r\ncat1=" + std::string(100000, 'a') + "\r\n",
         14,
         {},
         std::string(100000, 'a'),
         "",
         true},
        {"5,000 sections of one name: the first wins",
         DuplicateSections("option", 5000, "ovuave=1"),
         10,
         {},
         "",
         "",
         true},
        {"a count of 2147483647 with two keys: the two starts, at once",
         "[date]\r\ncount=2147483647\r\n0=36022\r\n1=35994\r\n",
         14,
         {36022, 35994},
         "",
         "",
         true},
    };
    for (const SettingsCase& c : cases) {
        WriteBytes(state.IniPath, c.bytes);
        const Settings first = LoadSettings();
        EXPECT_EQ(first.ovulationDay, c.ovulationDay) << c.name;
        EXPECT_EQ(first.starts, c.starts) << c.name;
        // An empty expected name stands for the default first category name.
        EXPECT_EQ(first.category1, c.category1.empty() ? J("メモ1") : c.category1) << c.name;
        if (c.report.empty()) {
            // `front()` is streamed only when the expectation fails, that is, only when the report
            // is not empty.
            EXPECT_TRUE(first.report.empty()) << c.name << ": " << first.report.front();
        } else {
            // ASSERT returns from the whole test, so a wrong message count ends the remaining rows
            // too.
            ASSERT_EQ(first.report.size(), 1u) << c.name;
            EXPECT_NE(first.report[0].find(c.report), std::string::npos) << c.name;
        }
        // The same bytes load the same way again.
        EXPECT_EQ(LoadSettings(), first) << c.name;

        // A save either refuses, leaving the file, or writes what then loads
        // back as it was loaded.
        if (c.saves) {
            EXPECT_NO_THROW(SaveSettings(state)) << c.name;
            Settings reloaded = LoadSettings();
            // Both lists are sorted before comparing because the save may store the starts in
            // another order. For example, the count=2147483647 row loads {36022, 35994} in key
            // order.
            SortDates(reloaded.starts);
            std::vector<TDateTime> sorted = first.starts;
            SortDates(sorted);
            EXPECT_EQ(reloaded.ovulationDay, first.ovulationDay) << c.name;
            EXPECT_EQ(reloaded.starts, sorted) << c.name;
            EXPECT_EQ(reloaded.category1, first.category1) << c.name;
        } else {
            // A file that loaded with a reported failure must make the save throw and keep its
            // bytes exactly.
            EXPECT_THROW(SaveSettings(state), Error) << c.name;
            EXPECT_EQ(ReadBytes(state.IniPath), c.bytes) << c.name;
        }
    }
}

struct MonthCase {
    const char* name;
    std::string bytes;
    // What it yields:
    size_t memos;
    std::string text;                 // the first memo's text
    std::vector<std::string> report;  // a part of each message reported, in order
    bool rewritten;                   // whether the load's write-back changed the file
};

TEST_F(HostileFiles, MonthFiles) {
    // Substrings of the messages the loader reports for a section name that is not an integer, and
    // for one it cannot turn into a date.
    const std::string notAnInteger = "は整数ではありません";
    const std::string badDate = "日付に変換できない値が渡されました";
    const MonthCase cases[] = {
        {"double-byte character cut at the end: the text keeps the lone lead byte, "
         "nothing written",
         "[36022]\r\ncategory=1\r\nmemo=" + J("通院") + "\x83",
         1,
         J("通院") + "\x83",
         {},
         false},
        {"NULs: a NUL inside a text is kept; a section name with a NUL is no day, reported",
         Bytes("[36022]\r\ncategory=1\r\nmemo=a\0b\r\n[360\0"
               "23]\r\nmemo=c\r\n"),
         1,
         std::string("a\0b", 3),
         {notAnInteger},
         false},
        {"UTF-8 byte-order mark: read past",
         "\xEF\xBB\xBF[36022]\r\ncategory=1\r\nmemo=x\r\n",
         1,
         "x",
         {},
         false},
        {"UTF-16LE byte-order mark: not CP932, reported, no memo, nothing written",
         Utf16Le("[36022]\r\ncategory=1\r\nmemo=x\r\n"),
         0,
         "",
         {"（CP932 でない文字コード"},
         false},
        {"CR-only lines: read as lines",
         "[36022]\rcategory=2\rmemo=x\r[36023]\rcategory=0\rmemo=y\r",
         2,
         "x",
         {},
         false},
        {"a 10 MB memo text: comes back whole",
         "[36022]\r\ncategory=1\r\nmemo=" + std::string(10 * 1024 * 1024, 'm') + "\r\n",
         1,
         std::string(10 * 1024 * 1024, 'm'),
         {},
         false},
        {"a 100,000-character line of a header: the name is no day, reported",
         "[" + std::string(100000, '9') + "]\r\nmemo=x\r\n[36022]\r\ncategory=1\r\nmemo=y\r\n",
         1,
         "y",
         {notAnInteger},
         false},
        {"3,000 sections of one day: the first wins, nothing written",
         DuplicateSections("36022", 3000, "category=1\r\nmemo=v"),
         1,
         "v0",
         {},
         false},
        {"section names past 32 bits: each reported, the day beside them loads",
         "[4294967296]\r\nmemo=a\r\n[2147483648]\r\nmemo=b\r\n[-2147483649]\r\nmemo=c\r\n"
         "[99999999999999999999]\r\nmemo=d\r\n[0x100000000]\r\nmemo=e\r\n"
         "[2147483647]\r\nmemo=f\r\n[36022]\r\ncategory=1\r\nmemo=ok\r\n",
         1,
         "ok",
         {notAnInteger, notAnInteger, notAnInteger, notAnInteger, notAnInteger, badDate},
         false},
    };
    for (const MonthCase& c : cases) {
        WriteBytes(MonthFile(1998, 8), c.bytes);
        // Resetting the counts here means Replacements() measures only this load's write-back.
        // Every row expects none.
        fs.ResetCounts();
        const Month first = LoadAugust();
        EXPECT_EQ(fs.Replacements() > 0, c.rewritten) << c.name;
        ASSERT_EQ(first.memos.size(), c.memos) << c.name;
        if (c.memos > 0) {
            EXPECT_EQ(first.memos[0].Text, c.text) << c.name;
        }
        ASSERT_EQ(first.report.size(), c.report.size()) << c.name;
        for (size_t i = 0; i < c.report.size(); ++i) {
            // Messages are matched in order, each by containing the expected part.
            EXPECT_NE(first.report[i].find(c.report[i]), std::string::npos)
                << c.name << ": " << first.report[i];
        }
        // The bytes are written again so the second load starts from exactly what the first one
        // read.
        WriteBytes(MonthFile(1998, 8), c.bytes);
        EXPECT_EQ(LoadAugust(), first) << c.name;
    }
}

// Runs `body` in a child process that a 10-second alarm ends, and gives back
// what it printed, or why it did not end by itself.
std::string RunBounded(const std::function<std::string()>& body) {
    // The pipe carries the child's printed text back to the parent.
    int out[2];
    if (::pipe(out) != 0) {
        return "<no pipe>";
    }
    const pid_t pid = ::fork();
    // In the child, alarm(10) sends SIGALRM, whose default action ends the process. This stops a
    // body that blocks, such as an open of a named pipe that has no writer.
    if (pid == 0) {
        ::close(out[0]);
        ::alarm(10);
        const std::string text = body();
        // The child exits with 0 only if all the text went through. `_exit` skips the exit
        // handlers and stdio buffers the child inherited from the test process.
        const ssize_t put = ::write(out[1], text.data(), text.size());
        ::_exit(put == static_cast<ssize_t>(text.size()) ? 0 : 1);
    }
    ::close(out[1]);
    std::string text;
    char buffer[4096];
    // This reads until end of file. The end comes once the child's write end closes at exit, which
    // is why the parent closed its own copy first.
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Death by SIGALRM means the alarm fired before the body returned.
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
        return "<hung: still loading after 10 seconds>";
    }
    // A nonzero exit or any other signal counts as failure, not as output.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "<the child failed>";
}

// A named pipe or a socket where the settings or the month file should be:
// start-up does not wait on it for ever; each is reported like a folder and
// never written over.
TEST_F(HostileFiles, ANamedPipeOrASocketAtADataPath) {
    const std::string august = MonthFile(1998, 8);
    // The month file's folder must exist before mkfifo or bind can create a node in it.
    std::filesystem::create_directories(std::filesystem::path(august).parent_path());
    struct Case {
        const char* name;
        std::function<bool(const std::string&)> make;
    };
    const Case cases[] = {
        {"named pipe", [](const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }},
        {"socket",
         [](const std::string& path) {
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             // The path and its NUL must fit in sun_path. A longer path returns false, and the
             // ASSERT below then stops the test.
             if (path.size() >= sizeof address.sun_path) {
                 return false;
             }
             std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             // Binding creates the socket node at the path. The node stays after close, with
             // nothing listening on it.
             const bool bound =
                 ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
             ::close(fd);
             return bound;
         }},
    };
    for (const Case& c : cases) {
        // Both nodes are removed first so each case can make its own at the same paths.
        std::filesystem::remove(state.IniPath);
        std::filesystem::remove(august);
        ASSERT_TRUE(c.make(state.IniPath)) << c.name;
        ASSERT_TRUE(c.make(august)) << c.name;
        // The body runs in the child, so a hang ends by the alarm, and the child's changes to
        // `state` never reach this process.
        const std::string outcome = RunBounded([&] {
            const Settings settings = LoadSettings();
            std::string text;
            for (const std::string& message : settings.report) {
                text += message + "\n";
            }
            for (const std::string& message : LoadAugust().report) {
                text += message + "\n";
            }
            state.Periods = {36022};
            // Both saves are attempted and PutMemo is called; every Error message is appended to
            // the text. The expected text holds exactly one refusal for each path.
            for (void (*save)(VeskState&) : {&SaveSettings, &SaveMonthMemos}) {
                try {
                    save(state);
                } catch (const Error& error) {
                    text += std::string(error.what()) + "\n";
                }
            }
            try {
                PutMemo(state, 36022, 1, "x");
            } catch (const Error& error) {
                text += std::string(error.what()) + "\n";
            }
            return text;
        });
        const std::string notAFile = " を読み込めません（通常のファイルではありません）\n";
        const std::string refused =
            " に書き込めません（読み込めなかったファイルは上書きしません）\n";
        // Expected order: the two read messages, settings file then month file, then the two
        // refusals in the same order.
        EXPECT_EQ(outcome, state.IniPath + notAFile + august + notAFile + state.IniPath + refused +
                               august + refused)
            << c.name;
        // Neither path became a regular file, so no save replaced the pipe or the socket.
        EXPECT_FALSE(std::filesystem::is_regular_file(state.IniPath)) << c.name;
        EXPECT_FALSE(std::filesystem::is_regular_file(august)) << c.name;
    }
}

}  // namespace
}  // namespace pimvesk
