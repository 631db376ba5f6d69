#include "store/FileSystem.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "platform/Error.h"
#include "support/TestFiles.h"

namespace pimvesk {
namespace {

// Hidden beside the file, with a random part of its own for each save.
TEST(FileSystem, EachTemporaryFileHasANameOfItsOwn) {
    const std::string first = TemporaryPathFor("/home/a/pimvesk/PIMVESK.ini");
    const std::string second = TemporaryPathFor("/home/a/pimvesk/PIMVESK.ini");
    EXPECT_NE(first, second);
    for (const std::string& path : {first, second}) {
        EXPECT_EQ(path.rfind("/home/a/pimvesk/.PIMVESK.ini.", 0), 0u) << path;
        EXPECT_EQ(path.size(), std::string("/home/a/pimvesk/.PIMVESK.ini.XXXXXX.tmp").size())
            << path;
        EXPECT_TRUE(IsTemporaryFileOf(path.substr(path.rfind('/') + 1), "PIMVESK.ini")) << path;
    }
    const std::string bare = TemporaryPathFor("x.pim");
    EXPECT_EQ(bare.rfind(".x.pim.", 0), 0u) << bare;
    EXPECT_TRUE(IsTemporaryFileOf(bare, "x.pim")) << bare;
}

// Another writer's whole save runs while this one's temporary file is open,
// as two windows on one data home would do: neither writes into the other's
// temporary file, and the file ends as one of the two whole.
class InterleavingFileSystem : public FileSystem {
public:
    std::function<void()> duringFirstWrite;

    int WriteAll(int fd, std::string_view bytes) override {
        if (duringFirstWrite) {
            const std::function<void()> other = std::move(duringFirstWrite);
            duringFirstWrite = nullptr;
            other();
        }
        return FileSystem::WriteAll(fd, bytes);
    }
};

TEST(FileSystem, TwoSavesAtOnceNeverShareATemporaryFile) {
    test::TempDir dir;
    const std::string path = dir.File("PIMVESK.ini");
    const std::string mine = "[a]\r\nk=short\r\n";
    const std::string theirs = "[a]\r\nk=a value much longer than the other\r\n";
    InterleavingFileSystem fs;
    fs.duringFirstWrite = [&] { ReplaceFileAtomically(DefaultFileSystem(), path, theirs); };
    EXPECT_NO_THROW(ReplaceFileAtomically(fs, path, mine));
    EXPECT_EQ(test::ReadBytes(path), mine);  // the later rename wins, whole
    EXPECT_EQ(test::ListDirectory(dir.Path()), "PIMVESK.ini");
}

TEST(FileSystem, ReplaceCreatesMissingDirectoriesDurably) {
    test::TempDir dir;
    test::FaultyFileSystem fs;
    ReplaceFileAtomically(fs, dir.File("home/data/2024_1.pim"), "[1]\r\n");
    EXPECT_EQ(test::ReadBytes(dir.File("home/data/2024_1.pim")), "[1]\r\n");
    EXPECT_EQ(fs.Calls(test::FaultyFileSystem::kMkdir), 2);
    // Each new directory is synced in its parent, and the file in its directory.
    EXPECT_EQ(fs.Calls(test::FaultyFileSystem::kSyncDir), 3);
}

TEST(FileSystem, AFailedMkdirIsAWriteError) {
    test::TempDir dir;
    test::FaultyFileSystem fs;
    fs.FailAt(test::FaultyFileSystem::kMkdir, 1, EACCES);
    EXPECT_THROW(ReplaceFileAtomically(fs, dir.File("data/2024_1.pim"), "x"), Error);
    EXPECT_EQ(test::ListDirectory(dir.Path()), "");
}

}  // namespace
}  // namespace pimvesk
