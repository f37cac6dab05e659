// A replaced file keeps its owner and group, also when root replaces another
// user's file; one whose owner cannot be kept is left as it was.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "base/atomic_file.h"
#include "support/temp_folder.h"

namespace quorvex {
namespace {

using test::CountEntries;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

constexpr uid_t kNobody = 65534;

// A group other than our own that we may give a file to, if we have one.
bool OtherGroupOfOurs(gid_t& group) {
    if (geteuid() == 0) {
        group = kNobody;
        return true;
    }
    std::vector<gid_t> groups(static_cast<std::size_t>(getgroups(0, nullptr)));
    const int count = getgroups(static_cast<int>(groups.size()), groups.data());
    for (int i = 0; i < count; ++i) {
        if (groups[static_cast<std::size_t>(i)] != getegid()) {
            group = groups[static_cast<std::size_t>(i)];
            return true;
        }
    }
    return false;
}

TEST(AtomicFileOwner, ReplacementKeepsOwnerGroupAndMode) {
    gid_t group = 0;
    if (!OtherGroupOfOurs(group)) GTEST_SKIP() << "no second group to give the file to";
    // Root gives the file away entirely; anyone else keeps it but changes its group.
    const uid_t owner = geteuid() == 0 ? kNobody : geteuid();
    for (const mode_t mode : {mode_t{0640}, mode_t{02750}}) {
        SCOPED_TRACE(mode);
        TempFolder folder;
        const std::string path = folder.File("language.ini");
        WriteBytes(path, "old");
        ASSERT_EQ(chown(path.c_str(), owner, group), 0);
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(path, "new", error)) << error;
        EXPECT_EQ(ReadBytes(path), "new");
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, owner);
        EXPECT_EQ(st.st_gid, group);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(CountEntries(folder.Path()), 1);
    }
}

// Another user may write root's file (mode 0666) in a folder open to all, yet
// cannot give the replacement to root: the file must stay as it was rather
// than change hands.  Runs as that user in a child process.
TEST(AtomicFileOwner, FileWhoseOwnerCannotBeKeptIsLeftAsItWas) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
    TempFolder folder;
    ASSERT_EQ(chmod(folder.Path().c_str(), 0777), 0);
    const std::string path = folder.File("shared.cfg");
    WriteBytes(path, "old");
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
        std::string error;
        if (WriteFileAtomically(path, "new", error)) _exit(1);
        _exit(error.empty() ? 3 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot become user " << kNobody;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: replaced, 3: refused without a reason";
    EXPECT_EQ(ReadBytes(path), "old");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_gid, 0u);
    EXPECT_EQ(CountEntries(folder.Path()), 1);
}

}  // namespace
}  // namespace quorvex
