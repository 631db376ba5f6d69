// The command line's shape: help, version, wrong uses. Each subcommand's own
// work is tested beside it.
#include <gtest/gtest.h>

#include "support/RunProcess.h"
#include "support/TestFiles.h"

namespace pimvesk {
namespace {

using test::RunProcess;

struct UseCase {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
    const char* inOut;  // expected in stdout
    const char* inErr;  // expected in stderr
};

TEST(CommandLine, HelpVersionAndWrongUses) {
    const UseCase cases[] = {
        {"help", {"--help"}, 0, "pimvesk export FILE", ""},
        {"short help", {"-h"}, 0, "使い方", ""},
        {"version", {"--version"}, 0, "pimvesk 1.0", ""},
        {"unknown command", {"frobnicate"}, 2, "", "「frobnicate」というコマンドはありません"},
        {"unknown option", {"--frobnicate"}, 2, "", "使い方"},
    };
    test::TempDir home;
    test::ProcessOptions options;
    options.setEnv = {{"XDG_DATA_HOME", home.Path()}, {"QT_QPA_PLATFORM", "offscreen"}};
    for (const UseCase& c : cases) {
        std::vector<std::string> argv = {PIMVESK_EXE};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const auto result = RunProcess(argv, options);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name << "\n" << result.err;
        EXPECT_NE(result.out.find(c.inOut), std::string::npos) << c.name << "\n" << result.out;
        EXPECT_NE(result.err.find(c.inErr), std::string::npos) << c.name << "\n" << result.err;
        // A wrong use starts no window and so makes no settings file.
        EXPECT_EQ(test::ListDirectory(home.Path()), "") << c.name;
    }
}

}  // namespace
}  // namespace pimvesk
