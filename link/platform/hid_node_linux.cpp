// hidraw: the report descriptor through its ioctls, the control output
// report through HIDIOCSOUTPUT (Linux 5.11 and later).  The kernel queues
// the input reports of each reader itself (64), so no buffers are asked for.
#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "link/platform/hid_node.h"
#include "link/platform/report_descriptor.h"

namespace quorvex {
namespace {

// hidraw refuses reports above this size (the kernel's HID buffer size).
constexpr std::uint32_t kMaxHidrawReport = 4096;

// Test seam: the kernel check sets this to have the output-report ioctl
// answer as a kernel without it does, so that the plain-write fallback runs
// against a real hidraw node.  Nothing else sets it.
bool OutputIoctlRefusedForTest() { return std::getenv("QUORVEX_TEST_REFUSE_OUTPUT_IOCTL") != nullptr; }

}  // namespace

struct HidNode::State {
    int fd = -1;
    bool controlIoctl = true;  // false once the kernel turned the output-report ioctl down
};

HidNode::HidNode(const std::string& path, std::uint32_t /*inputReportBuffers: the kernel queues*/)
    : state_(std::make_unique<State>()) {
    state_->fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
}

HidNode::~HidNode() {
    if (state_->fd >= 0) ::close(state_->fd);
}

std::optional<std::uint16_t> HidNode::ReportLength() {
    const int fd = state_->fd;
    if (fd < 0) return std::nullopt;
    int size = 0;
    if (::ioctl(fd, HIDIOCGRDESCSIZE, &size) < 0 || size <= 0 || size > HID_MAX_DESCRIPTOR_SIZE) {
        return std::nullopt;
    }
    hidraw_report_descriptor descriptor{};
    descriptor.size = static_cast<std::uint32_t>(size);
    if (::ioctl(fd, HIDIOCGRDESC, &descriptor) < 0) return std::nullopt;
    const std::optional<std::uint16_t> length = LargestOutputReportLength(descriptor.value, descriptor.size);
    // A report that hidraw could not carry means the descriptor is not to be trusted.
    if (length && *length > kMaxHidrawReport) return std::nullopt;
    return length;
}

HidNode::ControlSend HidNode::SendControlOutputReport(const std::uint8_t* report,
                                                      std::uint32_t length) {
    if (length > kMaxHidrawReport) return ControlSend::Failed;
#ifdef HIDIOCSOUTPUT
    if (state_->controlIoctl && state_->fd >= 0) {
        std::vector<std::uint8_t> copy(report, report + length);
        if (OutputIoctlRefusedForTest()) {
            errno = ENOTTY;
        } else if (::ioctl(state_->fd, HIDIOCSOUTPUT(length), copy.data()) >= 0) {
            return ControlSend::Sent;
        }
        if (errno != ENOTTY && errno != EINVAL) return ControlSend::Failed;
        state_->controlIoctl = false;  // kernel before 5.11: a plain write from now on
    }
#endif
    // On older kernels an ordinary hidraw write goes on the control pipe
    // when the device has no interrupt-out endpoint.
    return ControlSend::Unsupported;
}

std::string HidNode::OpenFailure(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    return {};
}

}  // namespace quorvex
