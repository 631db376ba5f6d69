// `cmake --install` into a fresh prefix, as a packager runs it: every file in
// its place under the one application id, the icons at their sizes, and the
// validators of the desktop entry, the AppStream record and the manual pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "desktop/AppId.h"
#include "dist/InstalledFiles.h"
#include "support/ChildProcess.h"
#include "support/RunProcess.h"
#include "support/TestFiles.h"

namespace pimvesk {
namespace {

namespace fs = std::filesystem;
using test::RunProcess;

// One installation for the whole suite.
class Installed : public ::testing::Test {
protected:
    // Runs the install once for the whole suite, using the cmake program and build directory named
    // by the CMAKE_COMMAND and BUILD_DIR macros. A failure is recorded here rather than asserted,
    // so every test can report it.
    static void SetUpTestSuite() {
        prefix_ = new test::TempDir;
        const auto result =
            RunProcess({CMAKE_COMMAND, "--install", BUILD_DIR, "--prefix", prefix_->Path()},
                       {{}, {}, "", std::chrono::seconds(120)});
        // The standard output and standard error are kept together on the heap, because these
        // static members must outlive this call and serve as the failure message in each test's
        // SetUp.
        installOutput_ = new std::string(result.out + result.err);
        // A failed install does not stop the suite here; SetUp asserts it in every test, so each
        // test fails with the install log instead of checking a partial tree.
        installed_ = result.exitCode == 0;
    }
    // Frees what SetUpTestSuite allocated once all tests of the suite have run.
    static void TearDownTestSuite() {
        delete prefix_;
        delete installOutput_;
    }
    // An assertion in SetUp skips the test body, so no test inspects a tree from an install that
    // failed.
    void SetUp() override { ASSERT_TRUE(installed_) << *installOutput_; }

    // Joins a path relative to the prefix, for example "bin/pimvesk", into its full location under
    // the temporary prefix.
    static std::string File(const std::string& path) { return prefix_->Path() + "/" + path; }
    static std::string Desktop() {
        return File(std::string("share/applications/") + kAppId + ".desktop");
    }
    static std::string Metainfo() {
        return File(std::string("share/metainfo/") + kAppId + ".metainfo.xml");
    }

    // These are static so that all tests share the one installation. They are created in
    // SetUpTestSuite and deleted in TearDownTestSuite.
    static inline test::TempDir* prefix_ = nullptr;
    static inline std::string* installOutput_ = nullptr;
    static inline bool installed_ = false;
};

// Tests treat an empty result as "not installed" and skip rather than fail.
std::string Program(const char* name) {
    return test::FindProgram(name);
}

// Width and height from a PNG's header.
std::pair<uint32_t, uint32_t> PngSize(const std::string& path) {
    // A PNG file starts with a signature whose bytes 1 to 3 spell "PNG", and its header chunk
    // stores the width at byte 16 and the height at byte 20. A file that is shorter than 24 bytes
    // or has no signature gives 0 by 0, which fails every size check.
    const std::string bytes = test::ReadBytes(path);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) {
        return {0, 0};
    }
    // Reads four bytes as a big-endian number. For example, the bytes 00 00 01 00 give 256. The
    // cast to unsigned char keeps bytes of 0x80 and above from sign-extending into the high bits.
    const auto big = [&bytes](size_t at) {
        uint32_t value = 0;
        for (size_t k = 0; k < 4; ++k) {
            value = (value << 8) | static_cast<unsigned char>(bytes[at + k]);
        }
        return value;
    };
    return {big(16), big(20)};
}

// Equality with InstalledFiles fails on a missing file and on an extra one alike. The paths are
// taken relative to the prefix so that they match that list's form.
TEST_F(Installed, EveryFileInItsPlaceAndNothingElse) {
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(prefix_->Path())) {
        if (!entry.is_directory()) {
            found.insert(fs::relative(entry.path(), prefix_->Path()).string());
        }
    }
    EXPECT_EQ(found, test::InstalledFiles());
    // The program must be executable by others, not only by its owner.
    EXPECT_NE(fs::status(File("bin/pimvesk")).permissions() & fs::perms::others_exec,
              fs::perms::none);
    // Prints the tree to the test log so that a packager can see what was installed.
    std::cout << "installed under " << prefix_->Path() << ":\n";
    for (const std::string& file : found) {
        std::cout << "  " << file << "\n";
    }
}

TEST_F(Installed, TheIconsAreRenderedAtTheirSizes) {
    // These are the same seven sizes InstalledFiles lists, each in a folder such as "48x48".
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const auto [width, height] =
            PngSize(File("share/icons/hicolor/" + folder + "/apps/" + kAppId + ".png"));
        EXPECT_EQ(width, static_cast<uint32_t>(size));
        EXPECT_EQ(height, static_cast<uint32_t>(size));
    }
}

TEST_F(Installed, OneApplicationIdEverywhere) {
    const std::string desktop = test::ReadBytes(Desktop());
    const std::string metainfo = test::ReadBytes(Metainfo());
    const std::string id = kAppId;
    // The newlines on both sides force a match of the whole line, so a longer value such as the id
    // with ".png" appended would not pass.
    EXPECT_NE(desktop.find("\nIcon=" + id + "\n"), std::string::npos);
    EXPECT_NE(desktop.find("\nExec=pimvesk\n"), std::string::npos);
    EXPECT_NE(metainfo.find("<id>" + id + "</id>"), std::string::npos);
    EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">" + id + ".desktop</launchable>"),
              std::string::npos);
    EXPECT_NE(metainfo.find("<binary>pimvesk</binary>"), std::string::npos);
    // The Japanese keys must be present as well as the categories and the window class, each found
    // anywhere in the desktop entry.
    for (const char* key : {"\nGenericName[ja]=", "\nComment[ja]=", "\nKeywords[ja]=",
                            "\nCategories=Office;Calendar;", "\nStartupWMClass=PimVesk\n"}) {
        EXPECT_NE(desktop.find(key), std::string::npos) << key;
    }
    for (const char* word : {"生理", "月経", "周期", "カレンダー", "period", "cycle"}) {
        EXPECT_NE(desktop.find(word), std::string::npos) << word;
    }
}

TEST_F(Installed, TheDesktopEntryValidatesWithoutAWord) {
    const std::string validator = Program("desktop-file-validate");
    // A missing validator skips the test, as does any program FindProgram cannot locate.
    if (validator.empty()) {
        GTEST_SKIP() << "desktop-file-validate is not installed (scripts/test.sh installs it)";
    }
    const auto result = RunProcess({validator, Desktop()});
    EXPECT_EQ(result.exitCode, 0);
    // The combined output must be empty, so even a warning fails the test.
    EXPECT_EQ(result.out + result.err, "");  // no error and no warning
}

TEST_F(Installed, TheAppStreamRecordValidates) {
    const std::string validator = Program("appstreamcli");
    if (validator.empty()) {
        GTEST_SKIP() << "appstreamcli is not installed (scripts/test.sh installs it)";
    }
    // The first run validates the metainfo file on its own; the second validates the whole
    // installed tree, which also checks that the file sits where the desktop entry and icons
    // expect it.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{validator, "validate", "--no-net", "--pedantic", Metainfo()},
          std::vector<std::string>{validator, "validate-tree", "--no-net", "--pedantic",
                                   prefix_->Path()}}) {
        const auto result = RunProcess(args);
        EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
        // Nothing at all, not even a pedantic remark.
        EXPECT_NE(result.out.find("Validation was successful."), std::string::npos) << result.out;
        EXPECT_EQ(result.out.find("pedantic:"), std::string::npos) << result.out;
        std::cout << args[1] << ": " << result.out;
    }
}

TEST_F(Installed, TheManualPagesFormatWithoutAWarning) {
    const std::string man = Program("man");
    if (man.empty()) {
        GTEST_SKIP() << "man is not installed";
    }
    // Both the English page and the Japanese page are formatted, and each is read straight from
    // its compressed file.
    for (const char* page : {"share/man/man1/pimvesk.1.gz", "share/man/ja/man1/pimvesk.1.gz"}) {
        test::ProcessOptions options;
        // A fixed locale and page width keep the formatting, and so the warnings, independent of
        // the caller's environment.
        options.setEnv = {{"LC_ALL", "C.UTF-8"}, {"MANROFFSEQ", ""}, {"MANWIDTH", "80"}};
        const auto result = RunProcess(
            {man, "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", File(page)}, options);
        EXPECT_EQ(result.exitCode, 0) << page;
        EXPECT_EQ(result.err, "") << page;
        // More than 1000 bytes of output shows that the page actually rendered rather than
        // producing an almost empty result.
        EXPECT_GT(result.out.size(), 1000u) << page;
    }
}

}  // namespace
}  // namespace pimvesk
