// The real hidapi backend opened on plain files in place of hidraw nodes
// (hidapi itself stood in for by fake_hidapi.cpp): one program per box, the
// second told who holds it, and the box free again once closed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "link/hid_library.h"
#include "link/link.h"
#include "link/platform/box_lock.h"
#include "link/platform/hidapi_library.h"
#include "support/temp_folder.h"
#include "support/test_platform.h"
#include "tests/hidapi_open/fake_hidapi.h"

namespace quorvex {
namespace {

class HidapiOpenTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string runtime = folder_.File("run");
        ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
        test::SetEnvironment("XDG_RUNTIME_DIR", runtime);
        std::ofstream(box_) << "";
        std::ofstream(other_) << "";
        test::Hidapi() = {};
        test::Hidapi().paths = {box_, other_};
    }
    static HidHandle Open(HidapiLibrary& hid, std::uint32_t index) {
        HidHandle handle = 0;
        hid.Open(handle, index, kLinkVendorId, kLinkProductId, kInputReportBuffers);
        return handle;
    }

    test::TempFolder folder_;
    std::string box_ = folder_.File("hidraw3");
    std::string other_ = folder_.File("hidraw4");
};

TEST_F(HidapiOpenTest, ASecondProgramIsToldWhoHoldsTheBoxAndOpensNothing) {
    HidapiLibrary first, second;  // as two programs would
    const HidHandle held = Open(first, 0);
    ASSERT_NE(held, 0u) << first.LastOpenError();
    EXPECT_TRUE(first.IsOpened(held));
    EXPECT_FALSE(first.LastOpenBusy());
    EXPECT_EQ(test::Hidapi().openDevices, 1);

    EXPECT_EQ(Open(second, 0), 0u);
    EXPECT_TRUE(second.LastOpenBusy());
    EXPECT_EQ(second.LastOpenError(), box_ + ": in use by " + program_invocation_short_name +
                                          " (PID " + std::to_string(::getpid()) + ")");
    EXPECT_EQ(test::Hidapi().opens, 1) << "the held box was opened a second time";

    // Another box is free; the first one is free again once closed.
    const HidHandle other = Open(second, 1);
    EXPECT_NE(other, 0u) << second.LastOpenError();
    EXPECT_EQ(first.Close(held), kHidSuccess);
    const HidHandle again = Open(second, 0);
    EXPECT_NE(again, 0u) << second.LastOpenError();
    EXPECT_FALSE(second.LastOpenBusy());
}

// Through the link as the session opens it: the holder file names this
// program while the box is open and is gone when it closes.
TEST_F(HidapiOpenTest, TheLinkHoldsTheLockWhileOpen) {
    HidapiLibrary hid;
    Link link(hid);
    std::uint32_t index = 0;
    ASSERT_TRUE(link.FindLinkIndex(box_, index));
    link.Open(index);
    ASSERT_TRUE(link.IsOpen()) << hid.LastOpenError();
    const std::string holder = BoxHolderFile(BoxLockFolder(), box_);
    std::string text;
    std::getline(std::ifstream(holder), text);
    EXPECT_EQ(text, std::to_string(::getpid()) + " " + program_invocation_short_name);

    HidapiLibrary other;
    EXPECT_EQ(Open(other, index), 0u);
    EXPECT_TRUE(other.LastOpenBusy());
    link.Close();
    EXPECT_FALSE(std::ifstream(holder).good());
    EXPECT_NE(Open(other, index), 0u) << other.LastOpenError();
}

}  // namespace
}  // namespace quorvex
