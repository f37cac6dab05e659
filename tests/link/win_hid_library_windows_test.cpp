// The Windows backend without a box: what it answers when nothing is there.
// A box attached (the kernel check's virtual one under wine) is driven by
// the kernel check's cases.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "base/file_path.h"

#include "link/link.h"
#include "link/platform/win_hid_library.h"
#include "support/test_platform.h"

namespace quorvex {
namespace {

// No HID device has these ids.
constexpr std::uint16_t kNoVendor = 0x0000;
constexpr std::uint16_t kNoProduct = 0x0000;

TEST(WinHidLibrary, NoDeviceOfTheseIdsIsListedOrOpened) {
    WinHidLibrary hid;
    EXPECT_EQ(hid.GetNumHidDevices(kNoVendor, kNoProduct), 0u);
    std::string path = "unchanged";
    EXPECT_EQ(hid.GetHidString(0, kNoVendor, kNoProduct, kHidPathString, path), kHidNotFound);
    EXPECT_EQ(path, "unchanged");
    HidHandle handle = 77;
    EXPECT_EQ(hid.Open(handle, 0, kNoVendor, kNoProduct, kInputReportBuffers), kHidNotFound);
    EXPECT_EQ(handle, 0u);
    EXPECT_FALSE(hid.IsOpened(handle));
    EXPECT_EQ(hid.LastOpenError(), "no device at index 0");
    EXPECT_FALSE(hid.LastOpenBusy());
}

TEST(WinHidLibrary, CallsOnAHandleNotOpenAnswerSo) {
    WinHidLibrary hid;
    const HidHandle stale = 5;
    std::uint8_t report[65] = {0x02};
    std::uint32_t bytes = 9;
    EXPECT_EQ(hid.GetOutputReportBufferLength(stale), 0u);
    EXPECT_EQ(hid.GetMaxReportRequest(stale), 0u);
    EXPECT_EQ(hid.SetOutputReportInterrupt(stale, report, sizeof report), kHidInvalidHandle);
    EXPECT_EQ(hid.SetOutputReportControl(stale, report, sizeof report), kHidInvalidHandle);
    EXPECT_EQ(hid.GetInputReportInterrupt(stale, report, sizeof report, 1, bytes),
              kHidInvalidHandle);
    EXPECT_EQ(bytes, 0u);
    std::string path;
    EXPECT_EQ(hid.GetString(stale, kHidPathString, path), kHidInvalidHandle);
    EXPECT_EQ(hid.Close(stale), kHidInvalidHandle);
}

TEST(WinHidLibrary, AnInterfaceThatCannotBeOpenedIsToldInTheSystemsWords) {
    const std::string path =
        "\\\\?\\hid#vid_10c4&pid_8468#0&0&0&gone#{4d1e55b2-f16f-11cf-88cb-001111000030}";
    for (const bool overlapped : {true, false}) {
        std::string reason = "unchanged";
        EXPECT_EQ(OpenHidInterface(path, overlapped, reason), nullptr);
        EXPECT_FALSE(reason.empty());
        // The system's text, not a bare number.
        EXPECT_EQ(reason.find("Windows error"), std::string::npos) << reason;
        EXPECT_NE(reason.back(), '.') << reason;  // it goes inside a sentence
        EXPECT_NE(reason.back(), '\n') << reason;
    }
}

TEST(WinHidLibrary, AnOpenableFileGivesAHandleAndNoReason) {
    const std::string file = test::MakeTempFolder("quorvex-open") + "/interface";
    std::ofstream(PathFromUtf8(file)) << "x";
    std::string reason = "unchanged";
    void* handle = OpenHidInterface(file, true, reason);
    ASSERT_NE(handle, nullptr) << reason;
    EXPECT_TRUE(reason.empty());
    ::CloseHandle(static_cast<HANDLE>(handle));
    std::error_code ec;
    std::filesystem::remove_all(PathFromUtf8(file).parent_path(), ec);
}

// wine's own HID mouse (vendor 845e, product 0001: input reports only),
// which wine lets any program open for reading and writing; Windows does
// not hand out its mice so, and there the cases below are skipped.
constexpr std::uint16_t kWineVendor = 0x845E;
constexpr std::uint16_t kWineMouse = 0x0001;

class WineMouse : public ::testing::Test {
protected:
    void SetUp() override {
        if (hid_.GetNumHidDevices(kWineVendor, kWineMouse) != 1)
            GTEST_SKIP() << "no HID mouse of wine's own";
        ASSERT_EQ(hid_.GetHidString(0, kWineVendor, kWineMouse, kHidPathString, path_),
                  kHidSuccess);
        hid_.Open(handle_, 0, kWineVendor, kWineMouse, kInputReportBuffers);
        ASSERT_TRUE(hid_.IsOpened(handle_)) << hid_.LastOpenError();
        hid_.SetTimeouts(handle_, kGetReportTimeoutMs, kSetReportTimeoutMs);
    }
    void TearDown() override {
        if (handle_ != 0) hid_.Close(handle_);
    }
    WinHidLibrary hid_;
    std::string path_;
    HidHandle handle_ = 0;
};

TEST_F(WineMouse, ListedByItsInterfacePath) {
    EXPECT_EQ(path_.rfind("\\\\?\\hid#vid_845e&pid_0001", 0), 0u) << path_;
    std::string open;
    ASSERT_EQ(hid_.GetString(handle_, kHidPathString, open), kHidSuccess);
    EXPECT_EQ(open, path_);
}

TEST_F(WineMouse, AReadWithNothingWaitingIsTheTimeOut) {
    // Nobody moves wine's mouse: every read finds nothing.
    const std::uint32_t length = hid_.GetOutputReportBufferLength(handle_);
    ASSERT_GT(length, 0u);
    std::vector<std::uint8_t> buffer(3 * length);
    for (int read = 0; read < 3; ++read) {
        std::uint32_t bytes = 99;
        EXPECT_EQ(hid_.GetInputReportInterrupt(handle_, buffer.data(),
                                               static_cast<std::uint32_t>(buffer.size()), 3, bytes),
                  kHidTimeout);
        EXPECT_EQ(bytes, 0u);
    }
    EXPECT_EQ(hid_.GetMaxReportRequest(handle_), kInputReportBuffers);
}

TEST_F(WineMouse, NoOutputReportsMeansTheFallbackLengthAndARefusedReport) {
    // The mouse has no output report: L falls back to the box's usual 65,
    // and a report it has no room for is refused, not taken as sent.
    EXPECT_EQ(hid_.GetOutputReportBufferLength(handle_), 65u);
    std::vector<std::uint8_t> report(65, 0);
    report[0] = 0xFD;
    EXPECT_EQ(hid_.SetOutputReportControl(handle_, report.data(), 65), kHidTransferFailed);
    report[0] = 0x02;
    EXPECT_EQ(hid_.SetOutputReportInterrupt(handle_, report.data(), 65), kHidTransferFailed);
}

TEST_F(WineMouse, ASecondOpenIsToldWhoHoldsIt) {
    HidHandle second = 0;
    EXPECT_EQ(hid_.Open(second, 0, kWineVendor, kWineMouse, kInputReportBuffers), kHidNotOpened);
    EXPECT_EQ(second, 0u);
    EXPECT_TRUE(hid_.LastOpenBusy());
    EXPECT_EQ(hid_.LastOpenError(), path_ + ": in use by test_link (PID " +
                                        std::to_string(::GetCurrentProcessId()) + ")");
    hid_.Close(handle_);
    handle_ = 0;
    EXPECT_EQ(hid_.Open(second, 0, kWineVendor, kWineMouse, kInputReportBuffers), kHidSuccess);
    EXPECT_TRUE(hid_.IsOpened(second));
    EXPECT_TRUE(hid_.LastOpenError().empty());
    handle_ = second;
}

}  // namespace
}  // namespace quorvex
