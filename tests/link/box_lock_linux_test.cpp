// The link box's lock between programs, on a temporary file in place of the
// hidraw node (flock works on any file).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "link/platform/box_lock.h"
#include "support/temp_folder.h"
#include "support/test_platform.h"

namespace quorvex {
namespace {

class BoxLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* temp = std::getenv("TMPDIR")) oldTemp_ = temp;
        test::SetEnvironment("XDG_RUNTIME_DIR", folder_.File("run"));
        ASSERT_EQ(::mkdir(temp_.c_str(), 0700), 0);
        test::SetEnvironment("TMPDIR", temp_);
        std::ofstream(node_) << "";
    }
    // Later tests of this program make their folders in the usual place.
    void TearDown() override {
        if (oldTemp_) test::SetEnvironment("TMPDIR", *oldTemp_);
        else test::UnsetEnvironment("TMPDIR");
    }
    // A folder with exactly these rights, whatever the umask.
    std::string Folder(const std::string& name, mode_t mode) {
        const std::string path = folder_.File(name);
        EXPECT_EQ(::mkdir(path.c_str(), 0700), 0);
        EXPECT_EQ(::chmod(path.c_str(), mode), 0);
        return path;
    }
    std::string Fallback() const { return temp_ + "/quorvex-" + std::to_string(::geteuid()); }
    static std::string Text(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static bool IsLink(const std::string& path) {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    }
    std::string OurHolderText() const {
        return std::to_string(::getpid()) + " " + program_invocation_short_name + "\n";
    }

    std::optional<std::string> oldTemp_;
    test::TempFolder folder_;
    std::string temp_ = folder_.File("tmp");
    std::string node_ = folder_.File("hidraw7");
};

// Another user may plant a link where the holder file goes in a folder that
// anyone can write; such a folder is no runtime folder, and the file the
// link names is never touched.
TEST_F(BoxLockTest, PlantedLinkInASharedRuntimeFolderIsNotFollowed) {
    const std::string shared = Folder("shared", 01777);
    test::SetEnvironment("XDG_RUNTIME_DIR", shared);
    const std::string victim = folder_.File("victim");
    std::ofstream(victim) << "precious";
    const std::string planted = BoxHolderFile(shared, node_);
    ASSERT_EQ(::symlink(victim.c_str(), planted.c_str()), 0);

    BoxLock lock;
    std::string busy;
    ASSERT_TRUE(lock.Acquire(node_, busy));
    EXPECT_TRUE(lock.Held());
    EXPECT_EQ(Text(victim), "precious");
    EXPECT_TRUE(IsLink(planted));
    EXPECT_EQ(BoxLockFolder(), Fallback());
    EXPECT_EQ(Text(BoxHolderFile(Fallback(), node_)), OurHolderText());
}

struct FolderCase {
    const char* name;
    mode_t mode;
    bool taken;  // as the runtime folder, else the fallback
};

TEST_F(BoxLockTest, RuntimeFolderIsTakenOnlyWhenTheUsersAlone) {
    const FolderCase cases[] = {
        {"private", 0700, true},   {"group_reads", 0750, false}, {"others_read", 0755, false},
        {"group_writes", 0770, false}, {"anyone", 0777, false}, {"sticky_shared", 01777, false},
        {"no_search", 0600, false},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string runtime = Folder(c.name, c.mode);
        test::SetEnvironment("XDG_RUNTIME_DIR", runtime);
        EXPECT_EQ(BoxLockFolder(), c.taken ? runtime : Fallback());
    }
    test::SetEnvironment("XDG_RUNTIME_DIR", "relative/run");
    EXPECT_EQ(BoxLockFolder(), Fallback());
    test::UnsetEnvironment("XDG_RUNTIME_DIR");
    EXPECT_EQ(BoxLockFolder(), Fallback());
}

TEST_F(BoxLockTest, RuntimeFolderOfAnotherUserIsNotTaken) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder away";
    const std::string runtime = Folder("theirs", 0700);
    ASSERT_EQ(::chown(runtime.c_str(), 4321, 4321), 0);
    test::SetEnvironment("XDG_RUNTIME_DIR", runtime);
    EXPECT_EQ(BoxLockFolder(), Fallback());
}

// The fallback is unfit when someone else made it, or put a link in its
// place: then no holder file is written, and the lock still holds.
TEST_F(BoxLockTest, FallbackThatIsALinkOrAnotherUsersIsNotUsed) {
    test::UnsetEnvironment("XDG_RUNTIME_DIR");
    const std::string elsewhere = Folder("elsewhere", 0700);
    ASSERT_EQ(::symlink(elsewhere.c_str(), Fallback().c_str()), 0);
    EXPECT_EQ(BoxLockFolder(), "");
    {
        BoxLock lock, second;
        std::string busy;
        ASSERT_TRUE(lock.Acquire(node_, busy));
        EXPECT_FALSE(second.Acquire(node_, busy));
        EXPECT_EQ(busy, "in use by another program");
    }
    EXPECT_FALSE(std::ifstream(BoxHolderFile(elsewhere, node_)).good());
    if (::geteuid() != 0) return;  // only root can give a folder away
    ASSERT_EQ(::unlink(Fallback().c_str()), 0);
    ASSERT_EQ(::mkdir(Fallback().c_str(), 0700), 0);
    ASSERT_EQ(::chown(Fallback().c_str(), 4321, 4321), 0);
    EXPECT_EQ(BoxLockFolder(), "");
}

// A fallback of the user's own made with looser rights is made private.
TEST_F(BoxLockTest, OwnFallbackWithLooseRightsIsMadePrivate) {
    test::UnsetEnvironment("XDG_RUNTIME_DIR");
    ASSERT_EQ(::mkdir(Fallback().c_str(), 0700), 0);
    ASSERT_EQ(::chmod(Fallback().c_str(), 0755), 0);
    EXPECT_EQ(BoxLockFolder(), Fallback());
    struct stat st {};
    ASSERT_EQ(::stat(Fallback().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// Even in the user's own folder the holder file is replaced, never written
// through a link that stands in its place; the user's own files elsewhere
// are no business of the lock.
TEST_F(BoxLockTest, LinkInPlaceOfTheHolderFileIsReplacedNotFollowed) {
    const std::string runtime = Folder("own", 0700);
    test::SetEnvironment("XDG_RUNTIME_DIR", runtime);
    const std::string victim = folder_.File("victim");
    std::ofstream(victim) << "precious";
    const std::string holder = BoxHolderFile(runtime, node_);
    ASSERT_EQ(::symlink(victim.c_str(), holder.c_str()), 0);
    {
        BoxLock lock;
        std::string busy;
        ASSERT_TRUE(lock.Acquire(node_, busy));
        EXPECT_EQ(Text(victim), "precious");
        EXPECT_FALSE(IsLink(holder));
        EXPECT_EQ(Text(holder), OurHolderText());
    }
    EXPECT_FALSE(std::ifstream(holder).good());
    EXPECT_EQ(Text(victim), "precious");
}

// A second program reads who holds the box without following a link there.
TEST_F(BoxLockTest, HolderReadThroughALinkSaysNothing) {
    const std::string runtime = Folder("own", 0700);
    test::SetEnvironment("XDG_RUNTIME_DIR", runtime);
    const std::string elsewhere = folder_.File("claims");
    std::ofstream(elsewhere) << "4242 impostor\n";
    BoxLock first;
    std::string busy;
    ASSERT_TRUE(first.Acquire(node_, busy));
    const std::string holder = BoxHolderFile(runtime, node_);
    ASSERT_EQ(::unlink(holder.c_str()), 0);
    ASSERT_EQ(::symlink(elsewhere.c_str(), holder.c_str()), 0);
    BoxLock second;
    EXPECT_FALSE(second.Acquire(node_, busy));
    EXPECT_EQ(busy, "in use by another program");
}

TEST_F(BoxLockTest, SecondOpenIsToldWhoHoldsTheBox) {
    // Two locks in one process are enough for a conflict: flock belongs to the open file
    // description, so a second open of the node competes with the first.
    BoxLock first, second;
    std::string busy;
    ASSERT_TRUE(first.Acquire(node_, busy));
    EXPECT_TRUE(first.Held());
    EXPECT_FALSE(second.Acquire(node_, busy));
    EXPECT_FALSE(second.Held());
    // Both locks live in this process, so the holder named is the test program itself.
    EXPECT_EQ(busy, "in use by " + std::string(program_invocation_short_name) + " (PID " +
                        std::to_string(::getpid()) + ")");
}

TEST_F(BoxLockTest, ClosingAnotherDescriptorOfTheNodeKeepsTheLock) {
    BoxLock first;
    std::string busy;
    ASSERT_TRUE(first.Acquire(node_, busy));
    // As hidapi or the report-length probe close their own descriptors.
    const int other = ::open(node_.c_str(), O_RDONLY);
    // With fcntl record locks, closing any descriptor of the file would drop the process's lock; a
    // flock lock stays until its own description is closed or unlocked.
    ASSERT_GE(other, 0);
    ::close(other);
    BoxLock second;
    EXPECT_FALSE(second.Acquire(node_, busy));
}

TEST_F(BoxLockTest, ReleasedLockIsFreeAndItsHolderFileGone) {
    std::string busy;
    const std::string holder = BoxHolderFile(BoxLockFolder(), node_);
    {
        BoxLock first;
        ASSERT_TRUE(first.Acquire(node_, busy));
        std::ifstream in(holder);
        std::string text;
        std::getline(in, text);
        EXPECT_EQ(text, std::to_string(::getpid()) + " " + program_invocation_short_name);
    }
    // The end of the block destroyed first, which must give up the lock and remove the holder
    // file.
    EXPECT_FALSE(std::ifstream(holder).good());
    BoxLock second;
    EXPECT_TRUE(second.Acquire(node_, busy));
    EXPECT_TRUE(busy.empty());
}

TEST_F(BoxLockTest, OtherBoxesAreNotHeld) {
    const std::string other = folder_.File("hidraw8");
    std::ofstream(other) << "";
    BoxLock first, second;
    std::string busy;
    ASSERT_TRUE(first.Acquire(node_, busy));
    EXPECT_TRUE(second.Acquire(other, busy));
    EXPECT_NE(BoxHolderFile(BoxLockFolder(), node_), BoxHolderFile(BoxLockFolder(), other));
}

TEST(BoxLockText, HolderFileTexts) {
    const std::pair<const char*, const char*> cases[] = {
        {"4242 quorvex-cli\n", "in use by quorvex-cli (PID 4242)"},
        {"17 quorvex", "in use by quorvex (PID 17)"},
        {"", "in use by another program"},
        {"quorvex 12", "in use by another program"},
        {"-3 quorvex", "in use by another program"},
        {"99\n", "in use by another program"},
    };
    // A name is shown only after a positive PID followed by a program name; anything else,
    // including an empty file, gives the general text.
    for (const auto& [text, expected] : cases) EXPECT_EQ(BusyText(text), expected) << text;
}

}  // namespace
}  // namespace quorvex
