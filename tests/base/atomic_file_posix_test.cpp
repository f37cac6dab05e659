// WriteFileAtomically on POSIX: access rights, owners, a full disk.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/atomic_file.h"
#include "support/temp_folder.h"

namespace quorvex {
namespace {

using test::CountEntries;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

TEST(AtomicFile, KeepsTheAccessRightsOfTheReplacedFile) {
    TempFolder folder;
    const std::string path = folder.File("shared.ini");
    WriteBytes(path, "old");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, "new", error)) << error;
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A disk that fills up in the middle of the write: the file size limit makes
// the write itself fail, as a full disk would.
TEST(AtomicFile, DiskFullMidWriteKeepsTheOldFile) {
    TempFolder folder;
    const std::string path = folder.File("params.cfg");
    WriteBytes(path, "old content");

    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    std::string error;
    const bool written = WriteFileAtomically(path, std::string(4096, 'x'), error);

    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadBytes(path), "old content");
    EXPECT_EQ(CountEntries(folder.Path()), 1);  // the temporary file is gone
}

// Root passes access() for any file; the file's own write bit still decides,
// so whoever runs this, a read-only file stays as it was.
TEST(AtomicFile, ReadOnlyFileIsNotReplaced) {
    const struct {
        const char* name;
        mode_t mode;
        bool throughLink;
    } cases[] = {
        {"0444", 0444, false}, {"0400", 0400, false}, {"0464", 0464, false},
        {"0555", 0555, false}, {"0444 through a link", 0444, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.File("locked.cfg");
        WriteBytes(path, "old\n");
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        const std::string named = c.throughLink ? folder.File("link.cfg") : path;
        if (c.throughLink) {
            ASSERT_EQ(symlink("locked.cfg", named.c_str()), 0);
        }
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(named, "new", error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_EQ(ReadBytes(path), "old\n");
        struct stat st {};
        ASSERT_EQ(lstat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(st.st_uid, geteuid());
        EXPECT_EQ(CountEntries(folder.Path()), c.throughLink ? 2 : 1);
    }
    // The owner write bit is all it takes.
    TempFolder folder;
    const std::string path = folder.File("open.cfg");
    WriteBytes(path, "old");
    ASSERT_EQ(chmod(path.c_str(), 0200), 0);
    std::string error;
    EXPECT_TRUE(WriteFileAtomically(path, "new", error)) << error;
}

}  // namespace
}  // namespace quorvex
