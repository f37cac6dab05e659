// ReadRegularFile on POSIX: pipes, devices, links and access rights are
// refused without blocking or reading without end.
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "base/bounded_read.h"
#include "files/unusual_files.h"
#include "support/temp_folder.h"

namespace quorvex {
namespace {

using test::TempFolder;
using test::WriteBytes;

TEST(BoundedRead, RefusesWhatIsNoRegularFile) {
    TempFolder folder;
    WriteBytes(folder.File("real.cfg"), "content");
    // The pipe is made before the table because the table needs its path, and WithoutHanging gets
    // that path in every case, also for those that do not touch the pipe.
    const std::string fifo = test::MakeFifo(folder.File("pipe.cfg"));
    // Links name their targets relative to the temporary folder. A link is judged by what it leads
    // to: a regular file is read, a pipe is refused, and a missing target counts as NotFound, as
    // does a path that runs through a regular file.
    const struct {
        const char* name;
        std::string path;
        FileReadStatus status;
    } cases[] = {
        {"regular file", folder.File("real.cfg"), FileReadStatus::Ok},
        {"link to a regular file", test::MakeSymlink("real.cfg", folder.File("link.cfg")),
         FileReadStatus::Ok},
        {"missing", folder.File("absent.cfg"), FileReadStatus::NotFound},
        {"dangling link", test::MakeSymlink("absent.cfg", folder.File("dangling.cfg")),
         FileReadStatus::NotFound},
        {"below a regular file", folder.File("real.cfg/x"), FileReadStatus::NotFound},
        {"empty name", "", FileReadStatus::NotFound},
        {"folder", folder.Path(), FileReadStatus::NotRegularFile},
        {"named pipe", fifo, FileReadStatus::NotRegularFile},
        {"link to a named pipe", test::MakeSymlink("pipe.cfg", folder.File("pipelink.cfg")),
         FileReadStatus::NotRegularFile},
        {"endless device", "/dev/zero", FileReadStatus::NotRegularFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old text must survive a refusal, so a caller's buffer changes only when the read
        // succeeds.
        std::string bytes = "stale";
        const auto read = test::WithoutHanging(fifo, [&] { return ReadRegularFile(c.path, 1024, bytes); });
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->status, c.status);
        // A reason is given exactly when the read fails.
        EXPECT_EQ(read->reason.empty(), read->ok()) << read->reason;
        EXPECT_EQ(bytes, read->ok() ? "content" : "stale");
    }
}

// A file whose size the system reports as 0 although it has content: the
// limit holds by counting what is read, not by trusting the size.
TEST(BoundedRead, SizeUnknownToTheSystem) {
    const std::string path = "/proc/self/status";
    struct stat st {};
    // The test makes sense only where the file exists and reports size 0; elsewhere it is skipped.
    if (stat(path.c_str(), &st) != 0 || st.st_size != 0) GTEST_SKIP() << "no such /proc file here";
    std::string bytes;
    EXPECT_EQ(ReadRegularFile(path, 10, bytes).status, FileReadStatus::TooLarge);
    ASSERT_TRUE(ReadRegularFile(path, 1 << 20, bytes).ok());
    // More than 10 bytes here confirms that the refusal above came from the content itself, since
    // the reported size of 0 would have passed a limit of 10.
    EXPECT_GT(bytes.size(), 10u);
}

TEST(BoundedRead, PermissionDenied) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads files of any mode";
    TempFolder folder;
    const std::string path = folder.File("secret.cfg");
    WriteBytes(path, "content");
    // Mode 0 takes the read right from the owner too, while the file can still be found, so the
    // answer is Unreadable and not NotFound.
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    std::string bytes = "stale";
    const FileReadResult read = ReadRegularFile(path, 1024, bytes);
    EXPECT_EQ(read.status, FileReadStatus::Unreadable);
    EXPECT_FALSE(read.reason.empty());
    EXPECT_EQ(bytes, "stale");
}

}  // namespace
}  // namespace quorvex
