// WriteFileAtomically: the new content or the old file, never a mixture, and
// no temporary file left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "base/atomic_file.h"
#include "base/file_path.h"
#include "support/temp_folder.h"

namespace quorvex {
namespace {

using test::CountEntries;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

TEST(AtomicFile, WritesCreatesAndReplaces) {
    TempFolder folder;
    const std::string path = folder.File("out.bin");
    std::string error;
    const std::string binary("\x00\xFF\r\n\x1A", 5);
    ASSERT_TRUE(WriteFileAtomically(path, binary, error)) << error;
    EXPECT_EQ(ReadBytes(path), binary);
    ASSERT_TRUE(WriteFileAtomically(path, "shorter", error)) << error;
    EXPECT_EQ(ReadBytes(path), "shorter");
    ASSERT_TRUE(WriteFileAtomically(path, "", error)) << error;
    EXPECT_EQ(ReadBytes(path), "");
    EXPECT_EQ(CountEntries(folder.Path()), 1);

    std::string read = "stale";
    ASSERT_TRUE(ReadWholeFile(path, read));
    EXPECT_EQ(read, "");
    EXPECT_FALSE(ReadWholeFile(folder.File("absent"), read));
    EXPECT_FALSE(ReadWholeFile(folder.Path(), read));  // a folder is no file
}

TEST(AtomicFile, FailuresLeaveNothingBehind) {
    TempFolder folder;
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(folder.File("no/such/folder/x.cfg"), "data", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(WriteFileAtomically(folder.Path(), "data", error));  // the target is a folder
    EXPECT_FALSE(WriteFileAtomically("", "data", error));
    EXPECT_EQ(CountEntries(folder.Path()), 0);
}

// A file that must be new never replaces one, whoever took the name first.
TEST(AtomicFile, NewFileLeavesAnExistingOneAlone) {
    TempFolder folder;
    const std::string path = folder.File("backup.json");
    bool taken = true;
    std::string error;
    ASSERT_TRUE(WriteNewFileAtomically(path, "first", taken, error)) << error;
    EXPECT_FALSE(taken);
    EXPECT_FALSE(WriteNewFileAtomically(path, "second", taken, error));
    EXPECT_TRUE(taken);
    EXPECT_NE(error.find("exists already"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(path), "first");
    EXPECT_EQ(CountEntries(folder.Path()), 1);

    EXPECT_FALSE(WriteNewFileAtomically(folder.File("no/such/folder/x.json"), "x", taken, error));
    EXPECT_FALSE(taken);  // a failure of another kind
}

// Two writers after the same new name: one gets it, the other is told.
TEST(AtomicFile, NewFileNameGoesToOneOfTwoWriters) {
    for (int round = 0; round < 20; ++round) {
        TempFolder folder;
        const std::string path = folder.File("same.json");
        bool taken[2] = {false, false};
        bool written[2] = {false, false};
        std::string errors[2];
        std::thread other([&] { written[1] = WriteNewFileAtomically(path, "B", taken[1], errors[1]); });
        written[0] = WriteNewFileAtomically(path, "A", taken[0], errors[0]);
        other.join();
        ASSERT_NE(written[0], written[1]) << errors[0] << " / " << errors[1];
        EXPECT_TRUE(written[0] ? taken[1] : taken[0]);
        EXPECT_EQ(ReadBytes(path), written[0] ? "A" : "B");
        EXPECT_EQ(CountEntries(folder.Path()), 1);
    }
}

// A name with non-ASCII characters is the same file for writer and reader.
TEST(AtomicFile, NamesWithNonAsciiCharacters) {
    TempFolder folder;
    for (const std::string name : {"参数.cfg", "Bremse-ü.cfg"}) {
        SCOPED_TRACE(name);
        const std::string path = folder.File(name);
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(path, "first", error)) << error;
        ASSERT_TRUE(WriteFileAtomically(path, "second", error)) << error;
        std::string read;
        ASSERT_TRUE(ReadWholeFile(path, read));
        EXPECT_EQ(read, "second");
        EXPECT_TRUE(std::filesystem::is_regular_file(PathFromUtf8(path)));
    }
    EXPECT_EQ(CountEntries(folder.Path()), 2);
}

// Read-only as the platform marks it (the write bits on POSIX, the
// read-only attribute on Windows): refused, the old content kept.
TEST(AtomicFile, ReadOnlyFileStaysAsItIs) {
    TempFolder folder;
    const std::string path = folder.File("locked.cfg");
    WriteBytes(path, "old");
    namespace fs = std::filesystem;
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(path, "new", error));
    EXPECT_NE(error.find("read-only"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(CountEntries(folder.Path()), 1);
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(WriteFileAtomically(path, "new", error)) << error;
    EXPECT_EQ(ReadBytes(path), "new");
}

}  // namespace
}  // namespace quorvex
