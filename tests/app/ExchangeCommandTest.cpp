// pimvesk export and pimvesk import as whole processes on a data home.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include <filesystem>
#include <map>

#include "support/RunProcess.h"
#include "support/StoredSettings.h"
#include "support/TestFiles.h"

namespace pimvesk {
namespace {

using test::RunProcess;

// A data home for one test: the program is pointed at the temporary folder through XDG_DATA_HOME,
// and its own files live in the pimvesk folder under it, so Path() always ends with a slash and
// paths are built by appending.
struct Home {
    test::TempDir dir;
    std::string Path() const { return dir.Path() + "/pimvesk/"; }
    std::string Settings() const { return Path() + "PIMVESK.ini"; }
    // Only XDG_DATA_HOME is set for the child; `input` is what the child reads on stdin, so a
    // non-empty value makes stdin a pipe that already holds the typed answer.
    test::ProcessOptions Options(std::string input = "") const {
        test::ProcessOptions options;
        options.setEnv = {{"XDG_DATA_HOME", dir.Path()}};
        options.input = std::move(input);
        return options;
    }
    // The executable is put first so callers pass only the subcommand and its arguments.
    test::ProcessResult Run(std::vector<std::string> arguments, std::string input = "") const {
        arguments.insert(arguments.begin(), PIMVESK_EXE);
        return RunProcess(arguments, Options(std::move(input)));
    }
    // Two starts 28 days apart (45000 and 45028) and one memo on the day after the first start,
    // 45001, in the file for March 2023; the export and import expectations below are derived from
    // these three serials.
    void WriteHer() const {
        test::WriteBytes(Settings(),
                         "[option]\r\nsetaverage=0\r\naverageday=28\r\n"
                         "[date]\r\n0=45000\r\n1=45028\r\ncount=2\r\n");
        test::WriteBytes(Path() + "data/2023_3.pim",
                         test::J("[45001]\r\ncategory=1\r\nmemo=頭痛\r\n"));
    }
    // Every file of the home with its bytes (the instance lock is no data).
    std::string Files() const {
        // An ordered map sorts by path, so two snapshots of an unchanged home produce identical
        // strings and can be compared with one EXPECT_EQ.
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Path())) {
            if (entry.is_regular_file() && entry.path().filename() != ".lock") {
                files[entry.path().string()] = test::ReadBytes(entry.path().string());
            }
        }
        std::string all;
        for (const auto& [path, bytes] : files) {
            all += path + "\n" + bytes + "\n";
        }
        return all;
    }
};

// One run per extension. The JSON case is named with capitals, so the format is expected to be
// chosen regardless of letter case. The ICS UID names 2023-05-10, which is serial 45056 = 45028 +
// 28, one average cycle after the last start.
TEST(ExportCommand, WritesEachFormatPrivatelyAndChangesNothingAtHome) {
    Home home;
    home.WriteHer();
    const std::string before = home.Files();
    struct Case {
        const char* file;
        const char* contains;
    };
    // The CSV rows follow from WriteHer: 45000 is 2023-03-15 with a 28-day cycle to the next
    // start, and 45001 is 2023-03-16 carrying the memo.
    const Case cases[] = {
        {"out.csv", "2023-03-15,1,28,,,,,,,,,,,,\r\n2023-03-16,,,2,メモ2,頭痛,,,,,,,,,\r\n"},
        {"out.JSON", "\"format\": \"pimvesk-backup\""},
        {"out.ics", "UID:20230510-period@pimvesk\r\n"}};
    for (const Case& c : cases) {
        const auto result = home.Run({"export", home.dir.File(c.file)});
        EXPECT_EQ(result.exitCode, 0) << c.file << "\n" << result.err;
        EXPECT_NE(result.out.find("書き出しました"), std::string::npos) << result.out;
        EXPECT_NE(test::ReadBytes(home.dir.File(c.file)).find(c.contains), std::string::npos)
            << c.file;
        // Only the permission bits are compared: the exported file must be readable and writable
        // by its owner alone, whatever the umask.
        struct stat info {};
        ASSERT_EQ(::stat(home.dir.File(c.file).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << c.file;
    }
    // Exporting is read-only for the home, so every file byte for byte, and no new file (a backup,
    // say), is expected after all three exports.
    EXPECT_EQ(home.Files(), before);
}

TEST(ExportCommand, WrongUsesAndFailures) {
    Home home;
    home.WriteHer();
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int exitCode;
        const char* inErr;
    };
    // Usage mistakes exit 2 and a correct call that cannot be carried out exits 1; both kinds are
    // expected to name the problem on stderr.
    const Case cases[] = {
        {"no file", {"export"}, 2, "使い方: pimvesk export FILE"},
        {"two files", {"export", "a.csv", "b.csv"}, 2, "ひとつ指定してください"},
        {"unknown option", {"export", "--frob", "a.csv"}, 2, "使い方"},
        {"unknown extension", {"export", home.dir.File("out.txt")}, 1, "拡張子"},
        {"a folder that does not exist",
         {"export", home.dir.File("no/such/out.csv")},
         1,
         "に書き込めません"},
    };
    for (const Case& c : cases) {
        const auto result = home.Run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name << "\n" << result.err;
        EXPECT_NE(result.err.find(c.inErr), std::string::npos) << c.name << "\n" << result.err;
    }
}

// starts.txt holds one date already recorded (2023/3/15 is serial 45000) and one that is new
// (2023/5/10), which is why the summary counts one of each.
TEST(ImportCommand, AsksOnATerminalRefusesWithoutOneAndImportsWithYes) {
    Home home;
    home.WriteHer();
    test::WriteBytes(home.dir.File("starts.txt"), "2023/3/15\n2023/5/10\n");
    const std::string before = home.Files();

    // No terminal (stdin is a pipe): the summary, then a refusal.
    const auto refused = home.Run({"import", home.dir.File("starts.txt")}, "y\n");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.out.find("新しい生理開始日: 1"), std::string::npos) << refused.out;
    EXPECT_NE(refused.out.find("すでにある記録（重複）: 1"), std::string::npos) << refused.out;
    EXPECT_NE(refused.err.find("--yes"), std::string::npos) << refused.err;
    // The refused run must leave the home untouched, not even a backup.
    EXPECT_EQ(home.Files(), before);

    const auto imported = home.Run({"import", home.dir.File("starts.txt"), "--yes"});
    EXPECT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_NE(imported.out.find("読み込みました"), std::string::npos) << imported.out;
    // The new start lands at index 2 as serial 45056, after 45000 and 45028, and count goes from 2
    // to 3.
    EXPECT_EQ(test::Stored(home.Settings(), "date", "2"), "45056");
    EXPECT_EQ(test::Stored(home.Settings(), "date", "count"), "3");
    EXPECT_TRUE(std::filesystem::exists(home.Path() + "backups"))
        << "the home was backed up before the import";

    // Again: nothing new, nothing written, exit 0.
    const std::string after = home.Files();
    const auto again = home.Run({"import", home.dir.File("starts.txt"), "--yes"});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_NE(again.out.find("書き込むものはありません"), std::string::npos) << again.out;
    EXPECT_EQ(home.Files(), after);
}

// Every case, including the one that succeeds, is checked against the same snapshot, so none of
// them may write, back up or create anything in the home.
TEST(ImportCommand, BadInputFailsWithItsReasonAndChangesNothing) {
    Home home;
    home.WriteHer();
    // The JSON is cut off inside the starts array, which is expected to be reported as truncated
    // rather than as some other parse error.
    test::WriteBytes(home.dir.File("bad.json"), "{\"format\": \"pimvesk-backup\", \"starts\": [");
    const std::string before = home.Files();
    // dir.Path() is the temporary folder itself, which holds no PIMVESK.ini; home.Path() is the
    // home being imported into, whose starts are all duplicates, so that case exits 0 and writes
    // nothing.
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        const char* inErr;
    } cases[] = {
        {{"import", home.dir.File("bad.json"), "--yes"}, 1, "JSON が途中で切れています"},
        {{"import", home.dir.File("missing.csv"), "--yes"}, 1, "を読み込めません"},
        {{"import", home.dir.Path(), "--yes"}, 1, "PIMVESK.ini がないフォルダーです"},
        {{"import", home.Path(), "--yes"}, 0, ""},  // her own home: all duplicates
        {{"import"}, 2, "使い方: pimvesk import PATH [--yes]"},
        {{"import", "a", "b"}, 2, "ひとつ指定してください"},
    };
    for (const auto& c : cases) {
        const auto result = home.Run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_NE(result.err.find(c.inErr), std::string::npos) << result.err;
        // The last argument identifies the failing case in the message.
        EXPECT_EQ(home.Files(), before) << c.arguments.back();
    }
}

// A lock file that cannot be opened (a link to a folder that is gone; a
// root-owned 0600 file left by a start under sudo): the window refuses to
// start, and so does every command on her data, writing nothing.
TEST(Commands, RefuseWhenTheLockCannotBeHeld) {
    Home home;
    home.WriteHer();
    test::WriteBytes(home.dir.File("starts.txt"), "2023/5/10\n");
    // The lock is a dangling link into a folder that does not exist, so it can be neither opened
    // nor created; Files() skips the .lock name, so the link itself does not affect the snapshot.
    ASSERT_EQ(::symlink(home.dir.File("gone/lock").c_str(), (home.Path() + ".lock").c_str()), 0);
    const std::string before = home.Files();
    // `output` is the file a command would create outside the home; an empty value means the
    // command has no such file to check.
    const struct {
        std::vector<std::string> arguments;
        std::string output;
    } cases[] = {
        {{"import", home.dir.File("starts.txt"), "--yes"}, ""},
        {{"export", home.dir.File("out.json")}, home.dir.File("out.json")},
        {{"report", home.dir.File("sheet.pdf")}, home.dir.File("sheet.pdf")},
        {{"temp", "36.42", "--date", "2023-05-10"}, ""},
    };
    for (const auto& c : cases) {
        const auto result = home.Run(c.arguments);
        EXPECT_EQ(result.exitCode, 1) << c.arguments[0] << "\n" << result.err;
        EXPECT_NE(result.err.find(".lock をロックできないため"), std::string::npos)
            << c.arguments[0] << "\n"
            << result.err;
        EXPECT_EQ(home.Files(), before) << c.arguments[0];
        if (!c.output.empty()) {
            // A refused export or report must not leave even a partial output file behind.
            EXPECT_FALSE(test::Exists(c.output)) << c.arguments[0];
        }
    }
}

// A home copied in with umask 022: every command that writes makes it hers
// alone before it writes (her temperatures' folder too) and says so once.
TEST(WritingCommands, AHomeReadableByAllIsMadePrivateAndSheIsToldOnce) {
    // The empty path in the import arguments is filled in per run, because each Home has its own
    // temporary folder.
    const std::pair<const char*, std::vector<std::string>> commands[] = {
        {"import", {"import", "", "--yes"}},
        {"temp", {"temp", "36.42", "--date", "2023-05-10"}},
    };
    for (const auto& [name, arguments] : commands) {
        SCOPED_TRACE(name);
        // A fresh home for each command, so the second command again meets loosened modes rather
        // than ones the first has tightened.
        Home home;
        home.WriteHer();
        test::WriteBytes(home.dir.File("starts.txt"), "2023/5/10\n");
        // A temperatures file, so the body folder exists and is covered by the tightening along
        // with data.
        test::WriteBytes(home.Path() + "body/2023_4.ini", "[45030]\r\ntemp=36.40\r\n");
        for (const std::string& folder :
             {home.Path(), home.Path() + "data", home.Path() + "body"}) {
            // 0755 and 0644 are what a copy made under umask 022 would leave: readable by every
            // user.
            ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
        }
        const std::string files[] = {home.Settings(), home.Path() + "data/2023_3.pim",
                                     home.Path() + "body/2023_4.ini"};
        for (const std::string& file : files) {
            ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
        }
        std::vector<std::string> run = arguments;
        if (run[1].empty()) {
            run[1] = home.dir.File("starts.txt");
        }
        const auto result = home.Run(run);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.err.find("ほかのユーザーが読めないようにしました"), std::string::npos)
            << result.err;
        // All 12 mode bits are kept, so a stray setuid, setgid or sticky bit also fails the
        // comparison; a path that cannot be stat'ed gives 0, which never equals the expected mode.
        const auto mode = [](const std::string& path) {
            struct stat info {};
            return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
        };
        for (const std::string& folder :
             {home.Path(), home.Path() + "data", home.Path() + "body"}) {
            EXPECT_EQ(mode(folder), 0700u) << folder;
        }
        for (const std::string& file : files) {
            EXPECT_EQ(mode(file), 0600u) << file;
        }
        // The second run finds the home already private, so it still succeeds but must say nothing
        // about other users.
        const auto again = home.Run(run);
        EXPECT_EQ(again.exitCode, 0) << again.err;
        EXPECT_EQ(again.err.find("ほかのユーザー"), std::string::npos) << again.err;
    }
}

// Whatever sets the reminder option applies it: a backup with the reminder on
// taken into an empty home writes the autostart entry; one with it off
// removes an entry left from before.
TEST(ImportCommand, AReminderSettingTakenFromABackupApplies) {
    // One run with the reminder on and one with it off; for the off case an entry is written first
    // so its removal can be seen.
    for (const bool remind : {true, false}) {
        Home home;
        const std::string autostart =
            home.dir.File("config/autostart/org.pimvesk.pimvesk-reminder.desktop");
        if (!remind) {
            test::WriteBytes(autostart, "[Desktop Entry]\n");
        }
        test::WriteBytes(home.dir.File("backup.json"), test::BackupWithReminder(remind));
        test::ProcessOptions options = home.Options();
        // The autostart entry is expected under XDG_CONFIG_HOME, so it is pointed into the
        // temporary folder and nothing outside it is touched.
        options.setEnv.emplace_back("XDG_CONFIG_HOME", home.dir.File("config"));
        const auto result =
            RunProcess({PIMVESK_EXE, "import", home.dir.File("backup.json"), "--yes"}, options);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        // The option is stored in the extra section as "1" or "0".
        EXPECT_EQ(test::Stored(home.Settings(), "extra", "remind"), remind ? "1" : "0");
        EXPECT_EQ(test::Exists(autostart), remind) << "remind=" << remind << "\n" << result.err;
    }
}

// Control characters from a file, or in its name, never reach her terminal
// as they are: they would write her clipboard, retitle or clear the screen.
TEST(ImportCommand, ControlCharactersAreShownEscaped) {
    Home home;
    home.WriteHer();
    // Escape and BEL sequences that a terminal would act on; they are placed both in a file's
    // content and in a file's name.
    const std::string evil = "\x1B]52;c;aGk=\x07\x1B[2J";
    test::WriteBytes(home.dir.File("list.txt"), evil + "\n2023-01-05\n");
    test::WriteBytes(home.dir.File("in" + evil + ".txt"), "2023-05-10\n");
    struct Case {
        std::string file;
        int exitCode;
        const char* shown;
    };
    // Both cases expect exit 1, and each expects the sequence shown with every control byte
    // written as a \x escape.
    const Case cases[] = {
        {home.dir.File("list.txt"), 1, "\\x1B]52;c;aGk=\\x07\\x1B[2J"},
        {home.dir.File("in" + evil + ".txt"), 1, "in\\x1B]52;c;aGk=\\x07\\x1B[2J.txt"},
    };
    for (const Case& c : cases) {
        const auto result = home.Run({"import", c.file});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        // Stdout and stderr are searched together, so the escaped text may appear on either.
        EXPECT_NE((result.out + result.err).find(c.shown), std::string::npos)
            << result.out << result.err;
        for (const std::string& output : {result.out, result.err}) {
            // Neither stream may hold a raw ESC or BEL byte anywhere, not only in the escaped
            // copy.
            EXPECT_EQ(output.find_first_of("\x1B\x07"), std::string::npos) << output;
        }
    }
}

// The program on a terminal: what it printed and its exit code, after
// `answer` was typed at its question.
struct TerminalRun {
    // Everything the child wrote to the terminal, in order; exitCode stays -1 unless the child
    // exits normally.
    std::string screen;
    int exitCode = -1;
};

TerminalRun OnATerminal(const Home& home, const std::string& source, const std::string& answer) {
    TerminalRun run;
    int terminal = -1;
    // forkpty gives the child a pseudo-terminal as its stdin, stdout and stderr, so the program
    // sees a terminal and asks its question; `terminal` is the parent's side, used to read the
    // screen and type.
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        ::setenv("XDG_DATA_HOME", home.dir.Path().c_str(), 1);
        ::execl(PIMVESK_EXE, PIMVESK_EXE, "import", source.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Reading stops when the child closes the terminal or after 60 seconds, whichever comes first;
    // each poll waits at most 100 ms, so the answer check runs even when nothing arrives.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool answered = false;
    while (std::chrono::steady_clock::now() < end) {
        pollfd ready{terminal, POLLIN, 0};
        if (::poll(&ready, 1, 100) > 0) {
            char buffer[512];
            const ssize_t got = ::read(terminal, buffer, sizeof buffer);
            // Zero or a failed read means the terminal has no writer left.
            if (got <= 0) {
                break;  // the program has ended and closed the terminal
            }
            run.screen.append(buffer, static_cast<size_t>(got));
        }
        // The answer is typed once only, the first time the prompt appears on the screen read so
        // far.
        if (!answered && run.screen.find("[y/N]") != std::string::npos) {
            answered = true;
            const std::string typed = answer + "\n";
            EXPECT_EQ(::write(terminal, typed.data(), typed.size()),
                      static_cast<ssize_t>(typed.size()));
        }
    }
    int status = 0;
    // WNOHANG returns 0 while the child is still running, which happens only when the loop ended
    // on the timeout; the child is then killed and reaped so no process outlives the test.
    if (::waitpid(child, &status, WNOHANG) == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    ::close(terminal);
    // A child ended by a signal, such as that kill, reports -1 rather than a status.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(ImportCommand, OnATerminalItAsksAndDoesWhatSheAnswers) {
    Home home;
    home.WriteHer();
    test::WriteBytes(home.dir.File("starts.txt"), "2023/5/10\n");
    const std::string before = home.Files();

    // Answering "n" must cancel with exit 1 after showing the summary, and leave every file as it
    // was.
    const TerminalRun no = OnATerminal(home, home.dir.File("starts.txt"), "n");
    EXPECT_EQ(no.exitCode, 1) << no.screen;
    EXPECT_NE(no.screen.find("新しい生理開始日: 1"), std::string::npos) << no.screen;
    EXPECT_NE(no.screen.find("取り消しました"), std::string::npos) << no.screen;
    EXPECT_EQ(home.Files(), before);

    // The same source file is used after the refusal, so the date is still new: it becomes index 2
    // as serial 45056.
    const TerminalRun yes = OnATerminal(home, home.dir.File("starts.txt"), "y");
    EXPECT_EQ(yes.exitCode, 0) << yes.screen;
    EXPECT_NE(yes.screen.find("読み込みました"), std::string::npos) << yes.screen;
    EXPECT_EQ(test::Stored(home.Settings(), "date", "2"), "45056");
}

}  // namespace
}  // namespace pimvesk
