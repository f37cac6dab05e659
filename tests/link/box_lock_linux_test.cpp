// The link box's lock between programs, on a temporary file in place of the
// hidraw node (flock works on any file).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "link/platform/box_lock.h"
#include "support/temp_folder.h"
#include "support/test_platform.h"

namespace quorvex {
namespace {

class BoxLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before a lock is taken, so the tests work in a runtime folder of their own and not
        // in that of the user's session.
        test::SetEnvironment("XDG_RUNTIME_DIR", folder_.File("run"));
        std::ofstream(node_) << "";
    }
    // Declared before node_, whose path is built from it.
    test::TempFolder folder_;
    std::string node_ = folder_.File("hidraw7");
};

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
