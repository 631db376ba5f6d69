/*
 * Checks the reminder autostart entry the desktop module writes: its path, private mode, exact
 * text, replacement in place, removal, the error when its folder cannot be made, and a run of
 * desktop-file-validate on it when that program is installed.
 */
#include "desktop/Autostart.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "desktop/AppId.h"
#include "platform/Error.h"
#include "support/ChildProcess.h"
#include "support/RunProcess.h"
#include "support/TestFiles.h"

namespace pimvesk {
namespace {

using test::TempDir;

// Neither config nor autostart exists inside a new TempDir, so a write here has to create both
// levels.
std::string FolderIn(const TempDir& dir) {
    return dir.Path() + "/config/autostart/";
}

TEST(ReminderAutostart, WrittenPrivateAndRemoved) {
    TempDir dir;
    const std::string folder = FolderIn(dir);  // neither folder exists yet
    const std::string path = ReminderAutostartPath(folder);
    EXPECT_EQ(path, folder + kAppId + "-reminder.desktop");

    WriteReminderAutostart(folder);
    ASSERT_TRUE(test::Exists(path));
    // Only the permission bits are compared: the entry must be readable and writable by its owner
    // alone.
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::string text = test::ReadBytes(path);
    EXPECT_EQ(text, ReminderAutostartEntry());
    EXPECT_NE(text.find("\nExec=pimvesk remind\n"), std::string::npos);
    EXPECT_NE(text.find(std::string("\nIcon=") + kAppId + "\n"), std::string::npos);

    // A second write must leave exactly one name in the folder, so no temporary file may remain
    // after replacing the entry.
    WriteReminderAutostart(folder);  // again: replaced, nothing else left behind
    EXPECT_EQ(test::ListDirectory(folder), std::string(kAppId) + "-reminder.desktop");

    RemoveReminderAutostart(folder);
    EXPECT_FALSE(test::Exists(path));
    // Removing an entry that is already gone, or one in a folder that does not exist, is not an
    // error.
    EXPECT_NO_THROW(RemoveReminderAutostart(folder));  // already gone
    EXPECT_NO_THROW(RemoveReminderAutostart(dir.Path() + "/missing/"));
}

TEST(ReminderAutostart, AFolderThatCannotBeMadeIsAnError) {
    TempDir dir;
    // A regular file named config blocks the folder, so making config/autostart has to fail.
    test::WriteBytes(dir.File("config"), "a file where the folder would go");
    try {
        WriteReminderAutostart(dir.File("config") + "/autostart/");
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("書き込めません"), std::string::npos)
            << error.what();
    }
    // Removal through that same file does throw, unlike removal in a folder that is merely
    // missing.
    EXPECT_THROW(RemoveReminderAutostart(dir.File("config") + "/"), Error);
}

TEST(ReminderAutostart, TheEntryPassesTheDesktopValidator) {
    const std::string validator = test::FindProgram("desktop-file-validate");
    if (validator.empty()) {
        GTEST_SKIP() << "desktop-file-validate is not installed (scripts/test.sh installs it)";
    }
    TempDir dir;
    WriteReminderAutostart(FolderIn(dir));
    const auto result = test::RunProcess({validator, ReminderAutostartPath(FolderIn(dir))});
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    // The validator must print nothing at all, so a warning fails the test as much as an error
    // does.
    EXPECT_EQ(result.out + result.err, "");
}

}  // namespace
}  // namespace pimvesk
