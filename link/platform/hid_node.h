// What hidapi leaves to each platform, done on a handle of our own beside
// hidapi's (hid_node_<platform>.cpp): the report length L, the control
// output report, the input-report buffers, and why a device cannot be opened.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quorvex {

class HidNode {
public:
    // Opens path (hidapi's device path) and asks for inputReportBuffers where
    // the platform lets a handle choose; a node that cannot be opened
    // answers nullopt and Unsupported below.
    HidNode(const std::string& path, std::uint32_t inputReportBuffers);
    ~HidNode();
    HidNode(const HidNode&) = delete;
    HidNode& operator=(const HidNode&) = delete;

    // Bytes of the largest output report, report id included.
    std::optional<std::uint16_t> ReportLength();

    enum class ControlSend { Sent, Failed, Unsupported };
    // The report as a SET_REPORT on the control pipe; Unsupported when the
    // platform cannot, and the caller then writes it as a plain report.
    ControlSend SendControlOutputReport(const std::uint8_t* report, std::uint32_t length);

    // Why path cannot be opened, e.g. "Permission denied"; "" when it can.
    static std::string OpenFailure(const std::string& path);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace quorvex
