// The Debian package scripts/package.sh makes (scripts/test.sh makes it before
// the tests run): its fields, its files, and the program it holds, extracted
// into a temporary root and run there.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <iostream>
#include <sstream>

#include "dist/InstalledFiles.h"
#include "support/ChildProcess.h"
#include "support/RunProcess.h"
#include "support/StoredSettings.h"
#include "support/TestFiles.h"

namespace pimvesk {
namespace {

using test::RunProcess;

// Strips only trailing newlines and spaces, so "misc\n" becomes "misc". Leading spaces and inner
// lines survive, which the Description check relies on.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

class Package : public ::testing::Test {
protected:
    // A missing dpkg-deb or a missing package skips the test rather than failing it. The
    // PIMVESK_DEB environment variable can name the package directly.
    void SetUp() override {
        dpkgDeb_ = test::FindProgram("dpkg-deb");
        if (dpkgDeb_.empty()) {
            GTEST_SKIP() << "dpkg-deb is not installed";
        }
        if (const char* given = std::getenv("PIMVESK_DEB")) {
            deb_ = given;
        } else {
            // The architecture comes from dpkg and is trimmed, which gives a name such as
            // pimvesk_<version>_amd64.deb under PACKAGE_DIR.
            const auto arch = RunProcess({test::FindProgram("dpkg"), "--print-architecture"});
            deb_ = std::string(PACKAGE_DIR) + "/pimvesk_" + PROJECT_VERSION + "_" +
                   Trimmed(arch.out) + ".deb";
        }
        if (!test::Exists(deb_)) {
            GTEST_SKIP() << deb_ << " is not there: scripts/package.sh makes it "
                         << "(scripts/test.sh runs it before the tests)";
        }
    }

    // The exit code is not checked, so an absent field reads as an empty string and fails the
    // comparisons.
    std::string Field(const char* name) const {
        return Trimmed(RunProcess({dpkgDeb_, "--field", deb_, name}).out);
    }

    std::string dpkgDeb_;
    std::string deb_;
};

TEST_F(Package, FieldsAndDependencies) {
    EXPECT_EQ(Field("Package"), "pimvesk");
    EXPECT_EQ(Field("Version"), PROJECT_VERSION);
    EXPECT_EQ(Field("Section"), "misc");
    EXPECT_EQ(Field("Recommends"), "qt6-wayland");
    EXPECT_NE(Field("Maintainer").find('@'), std::string::npos);
    // A continuation line of an extended description starts with a space after its newline.
    EXPECT_NE(Field("Description").find("\n "), std::string::npos);  // an extended description
    const std::string depends = Field("Depends");
    // Without the fonts every Japanese glyph is a box, without Qt's
    // translations its dialogs speak English; the libraries come from
    // dpkg-shlibdeps; a sanitizer build never goes into the package.
    for (const char* wanted :
         {"fonts-ipafont-gothic", "fonts-ipafont-mincho", "qt6-translations-l10n", "libc6 ",
          "libqt6core6 ", "libqt6gui6 ", "libqt6widgets6 ", "libqt6dbus6 ", "libqt6printsupport6 ",
          "libstdc++6 "}) {
        // The trailing space in names such as "libc6 " requires the library name to end there, so
        // a longer package name that starts the same way does not count.
        EXPECT_NE(depends.find(wanted), std::string::npos) << wanted << " in " << depends;
    }
    for (const char* unwanted : {"libasan", "libubsan", "libgtest"}) {
        EXPECT_EQ(depends.find(unwanted), std::string::npos) << unwanted;
    }
    std::cout << deb_ << ": " << std::filesystem::file_size(deb_) << " bytes, Installed-Size "
              << Field("Installed-Size") << " KiB\nDepends: " << depends << "\n";
}

TEST_F(Package, HoldsTheInstalledFilesUnderUsr) {
    // Each line of the listing reads like a tar listing: mode, owner/group, size, date and path.
    const auto listing = RunProcess({dpkgDeb_, "--contents", deb_});
    ASSERT_EQ(listing.exitCode, 0) << listing.err;
    std::set<std::string> files;
    std::istringstream lines(listing.out);
    std::string line;
    while (std::getline(lines, line)) {
        // Lines whose mode starts with 'd' are folders, and only files are compared.
        if (line.empty() || line[0] == 'd') {
            continue;  // folders
        }
        // Only files readable by everyone, or also executable by everyone, are accepted.
        const std::string mode = line.substr(0, 10);
        EXPECT_TRUE(mode == "-rw-r--r--" || mode == "-rwxr-xr-x") << line;
        EXPECT_NE(line.find(" root/root "), std::string::npos) << line;
        // Every file must lie under ./usr/. Skipping those six characters turns
        // "./usr/bin/pimvesk" into "bin/pimvesk", the prefix-relative form InstalledFiles uses.
        const size_t path = line.find("./usr/");
        ASSERT_NE(path, std::string::npos) << line;
        files.insert(line.substr(path + 6));
    }
    EXPECT_EQ(files, test::InstalledFiles());
}

TEST_F(Package, TheExtractedProgramStartsAndTheEndOfTheSessionSaves) {
    test::TempDir root;
    // The package is unpacked into a temporary root instead of being installed, so the test needs
    // no root rights.
    const auto extracted = RunProcess({dpkgDeb_, "-x", deb_, root.File("root")});
    ASSERT_EQ(extracted.exitCode, 0) << extracted.err;
    const std::string program = root.File("root/usr/bin/pimvesk");

    const auto version = RunProcess({program, "--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(Trimmed(version.out), std::string("pimvesk ") + PROJECT_VERSION);

    test::ProcessOptions options;
    // The offscreen platform needs no display, and the XDG folders point into the temporary root
    // so the user's own files are never touched.
    options.setEnv = {{"QT_QPA_PLATFORM", "offscreen"},
                      {"XDG_DATA_HOME", root.File("data")},
                      {"XDG_CONFIG_HOME", root.File("config")},
                      {"XDG_STATE_HOME", root.File("state")},
                      {"XDG_RUNTIME_DIR", root.Path()}};
    // Seeds a settings file holding one start, written with CRLF line endings.
    test::WriteBytes(root.File("data/pimvesk/PIMVESK.ini"), "[date]\r\ncount=1\r\n0=46000\r\n");
    test::ChildProcess running({program}, options);
    // A SIGTERM sent before the program catches it would end the process by the default action,
    // with no save and no exit status of 0.
    ASSERT_TRUE(running.WaitUntilCatches(SIGTERM)) << running.Stderr();
    running.Send(SIGTERM);
    EXPECT_EQ(running.WaitForExit(), 0) << running.Stderr();
    test::ExpectEveryKey(root.File("data/pimvesk/PIMVESK.ini"), 1);
    // The start must survive the save that the end of the session triggers.
    EXPECT_EQ(test::Stored(root.File("data/pimvesk/PIMVESK.ini"), "date", "0"), "46000");
}

}  // namespace
}  // namespace pimvesk
