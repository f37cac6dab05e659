// The Windows backend's report reads and writes on a real overlapped handle:
// a message-mode named pipe stands in for the HID interface (each message
// one report, as each HID ReadFile returns one report), the test holding
// the box's end.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "link/platform/overlapped_reports.h"
#include "link/platform/report_slots.h"

namespace quorvex {
namespace {

constexpr std::uint32_t kLength = 65;
constexpr std::uint32_t kQueued = 4;
// Long enough for a report on its way never to be missed, on a loaded
// machine too; a read that finds what it asked for returns at once.
constexpr std::uint32_t kPatientMs = 3000;

class PipeBox : public ::testing::Test {
protected:
    void SetUp() override {
        const std::wstring name = L"\\\\.\\pipe\\quorvex-reports-" +
                                  std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                  std::to_wstring(++counter_);
        host_ = ::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                                   PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1, 8192,
                                   8192, 0, nullptr);
        ASSERT_NE(host_, INVALID_HANDLE_VALUE);
        box_ = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             0, nullptr);
        ASSERT_NE(box_, INVALID_HANDLE_VALUE);
        DWORD mode = PIPE_READMODE_MESSAGE;
        ::SetNamedPipeHandleState(box_, &mode, nullptr, nullptr);
        reports_ = std::make_unique<OverlappedReports>(host_, kLength, kQueued);
    }
    void TearDown() override {
        reports_.reset();
        if (box_ != INVALID_HANDLE_VALUE) ::CloseHandle(box_);
        if (host_ != INVALID_HANDLE_VALUE) ::CloseHandle(host_);
    }

    // The box sends one input report of n bytes, each byte = fill.
    void Send(std::uint32_t n, std::uint8_t fill) {
        const std::vector<std::uint8_t> report(n, fill);
        DWORD written = 0;
        ASSERT_TRUE(::WriteFile(box_, report.data(), n, &written, nullptr));
        ASSERT_EQ(written, n);
    }
    // The next report the host wrote, as the box receives it.
    std::vector<std::uint8_t> Receive() {
        std::vector<std::uint8_t> report(8192);
        DWORD got = 0;
        if (!::ReadFile(box_, report.data(), static_cast<DWORD>(report.size()), &got, nullptr))
            return {};
        report.resize(got);
        return report;
    }
    void Unplug() {
        ::CloseHandle(box_);
        box_ = INVALID_HANDLE_VALUE;
    }
    HidStatus Read(std::uint32_t reports, std::vector<std::uint8_t>& buffer, std::uint32_t& bytes,
                   std::uint32_t waitMs = 0) {
        buffer.assign(reports * kLength, 0xEE);
        OverlappedReports& r = *reports_;
        return ReadReportSlots([&r](std::uint8_t* slot, std::uint32_t length,
                                    int ms) { return r.ReadOne(slot, length, ms); },
                               buffer.data(), kLength, reports, waitMs, bytes);
    }

    static inline int counter_ = 0;
    HANDLE host_ = INVALID_HANDLE_VALUE;
    HANDLE box_ = INVALID_HANDLE_VALUE;
    std::unique_ptr<OverlappedReports> reports_;
};

TEST_F(PipeBox, NothingWaitingIsTheTimeOutNotAFailure) {
    std::vector<std::uint8_t> buffer;
    std::uint32_t bytes = 99;
    EXPECT_EQ(Read(3, buffer, bytes), kHidTimeout);
    EXPECT_EQ(bytes, 0u);
    // Asked again: still a time-out, the pending read is not a second one.
    EXPECT_EQ(Read(3, buffer, bytes), kHidTimeout);
    EXPECT_EQ(bytes, 0u);
}

TEST_F(PipeBox, FewerThanAskedForAreTakenWithTheTimeOut) {
    Send(kLength, 0x11);
    Send(kLength, 0x22);
    std::vector<std::uint8_t> buffer;
    std::uint32_t bytes = 0;
    EXPECT_EQ(Read(3, buffer, bytes, kPatientMs), kHidTimeout);
    ASSERT_EQ(bytes, 2 * kLength);
    EXPECT_EQ(buffer[0], 0x11);
    EXPECT_EQ(buffer[kLength - 1], 0x11);
    EXPECT_EQ(buffer[kLength], 0x22);
    EXPECT_EQ(buffer[2 * kLength], 0xEE);  // the third slot is left alone
}

TEST_F(PipeBox, AsManyAsAskedForIsSuccess) {
    Send(kLength, 0x31);
    Send(kLength, 0x32);
    std::vector<std::uint8_t> buffer;
    std::uint32_t bytes = 0;
    EXPECT_EQ(Read(2, buffer, bytes, kPatientMs), kHidSuccess);
    EXPECT_EQ(bytes, 2 * kLength);
    EXPECT_EQ(buffer[kLength], 0x32);
}

TEST_F(PipeBox, AReportAfterATimeOutIsTakenByTheNextRead) {
    std::vector<std::uint8_t> buffer;
    std::uint32_t bytes = 0;
    ASSERT_EQ(Read(1, buffer, bytes), kHidTimeout);
    Send(kLength, 0x44);
    ASSERT_EQ(Read(1, buffer, bytes, kPatientMs), kHidSuccess);
    EXPECT_EQ(bytes, kLength);
    EXPECT_EQ(buffer[0], 0x44);
    EXPECT_EQ(buffer[kLength - 1], 0x44);
}

TEST_F(PipeBox, AShortReportFillsItsSlotWithZeros) {
    Send(10, 0x55);
    std::vector<std::uint8_t> buffer;
    std::uint32_t bytes = 0;
    ASSERT_EQ(Read(1, buffer, bytes, kPatientMs), kHidSuccess);
    EXPECT_EQ(bytes, kLength);
    EXPECT_EQ(buffer[9], 0x55);
    EXPECT_EQ(buffer[10], 0x00);
    EXPECT_EQ(buffer[kLength - 1], 0x00);
}

TEST_F(PipeBox, AnUnpluggedBoxIsAFailedTransfer) {
    std::vector<std::uint8_t> buffer;
    std::uint32_t bytes = 0;
    ASSERT_EQ(Read(1, buffer, bytes), kHidTimeout);
    Unplug();
    EXPECT_EQ(Read(1, buffer, bytes, kPatientMs), kHidTransferFailed);
    EXPECT_EQ(bytes, 0u);
}

TEST_F(PipeBox, ReportsQueuedBeforeAnUnplugAreStillTaken) {
    Send(kLength, 0x66);
    Unplug();
    std::vector<std::uint8_t> buffer;
    std::uint32_t bytes = 0;
    EXPECT_EQ(Read(2, buffer, bytes, kPatientMs), kHidTransferFailed);
    EXPECT_EQ(buffer[0], 0x66);  // the report came before the failure
}

TEST_F(PipeBox, AWriteGoesOutWhole) {
    std::vector<std::uint8_t> report(kLength, 0);
    report[0] = 0x02;
    report[1] = 0x01;
    report[2] = 0xA5;
    EXPECT_EQ(reports_->Write(report.data(), kLength, 1000), kHidSuccess);
    EXPECT_EQ(Receive(), report);
}

TEST_F(PipeBox, AWriteToAnUnpluggedBoxFails) {
    Unplug();
    std::vector<std::uint8_t> report(kLength, 0x02);
    EXPECT_EQ(reports_->Write(report.data(), kLength, 1000), kHidTransferFailed);
}

TEST_F(PipeBox, WritesAndAPendingReadGoOnTheSameHandle) {
    std::vector<std::uint8_t> buffer;
    std::uint32_t bytes = 0;
    ASSERT_EQ(Read(1, buffer, bytes), kHidTimeout);
    std::vector<std::uint8_t> report(kLength, 0x02);
    EXPECT_EQ(reports_->Write(report.data(), kLength, 1000), kHidSuccess);
    EXPECT_EQ(Receive().size(), kLength);
    Send(kLength, 0x77);
    ASSERT_EQ(Read(1, buffer, bytes, kPatientMs), kHidSuccess);
    EXPECT_EQ(buffer[0], 0x77);
}

}  // namespace
}  // namespace quorvex
