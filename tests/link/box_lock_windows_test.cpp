// The link box's lock between programs on Windows: a named mutex per
// interface path, the path's letter case not counting.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>

#include "link/platform/box_lock.h"

namespace quorvex {
namespace {

// Unique per run, so that runs side by side do not meet.
std::string BoxPath(const char* instance) {
    return std::string("\\\\?\\hid#vid_10c4&pid_8468#") + instance + "&" +
           std::to_string(::GetCurrentProcessId()) + "#{4d1e55b2-f16f-11cf-88cb-001111000030}";
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

TEST(BoxLockWindows, SecondOpenIsToldWhoHoldsTheBox) {
    const std::string path = BoxPath("7&1a2b3c&0&0000");
    BoxLock first, second;
    std::string busy;
    ASSERT_TRUE(first.Acquire(path, busy));
    EXPECT_TRUE(first.Held());
    EXPECT_FALSE(second.Acquire(path, busy));
    EXPECT_FALSE(second.Held());
    EXPECT_EQ(busy, "in use by test_link (PID " + std::to_string(::GetCurrentProcessId()) + ")");
}

TEST(BoxLockWindows, ThePathsLetterCaseIsTheSameBox) {
    // A device notice may spell the path in capitals where SetupAPI does not.
    const std::string path = BoxPath("7&2b3c4d&0&0000");
    BoxLock first, second;
    std::string busy;
    ASSERT_TRUE(first.Acquire(path, busy));
    EXPECT_FALSE(second.Acquire(Upper(path), busy));
    EXPECT_NE(busy.find("in use by test_link"), std::string::npos) << busy;
}

TEST(BoxLockWindows, ReleasedLockIsFreeAndItsHolderFileGone) {
    const std::string path = BoxPath("7&3c4d5e&0&0000");
    const std::string holder = BoxHolderFile(BoxLockFolder(), path);
    std::string busy;
    {
        BoxLock first;
        ASSERT_TRUE(first.Acquire(path, busy));
        std::ifstream in(holder);
        std::string text;
        std::getline(in, text);
        EXPECT_EQ(text, std::to_string(::GetCurrentProcessId()) + " test_link");
    }
    EXPECT_FALSE(std::ifstream(holder).good());
    BoxLock second;
    EXPECT_TRUE(second.Acquire(path, busy));
    EXPECT_TRUE(busy.empty());
}

TEST(BoxLockWindows, OtherBoxesAreNotHeld) {
    BoxLock first, second;
    std::string busy;
    ASSERT_TRUE(first.Acquire(BoxPath("7&4d5e6f&0&0000"), busy));
    EXPECT_TRUE(second.Acquire(BoxPath("7&4d5e6f&0&0001"), busy));
}

}  // namespace
}  // namespace quorvex
