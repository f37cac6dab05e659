// quorvex-virtual-box: the simulated link box with its ESC behind a real
// kernel device, so that the tool meets hidraw, udev and the kernel's report
// handling as it does with the real box.  Two ways in:
//   --uhid    /dev/uhid: a HID device made in software (any Linux desktop)
//   --gadget  a USB HID gadget through configfs on a device controller
//             (dummy_hcd in the kernel check): usbhid, a USB parent, real
//             disconnects by unbinding the gadget.
// SIGUSR1 pulls the box out, SIGUSR2 plugs it back in, SIGHUP sends the
// flood of --flood at once, SIGTERM/SIGINT end it.
// The log (--log) gets one line per event: plug, connect, data reports with
// their bytes, input reports, parameter frames, firmware updates.
#include <fcntl.h>
#include <linux/uhid.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <deque>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "base/frames.h"
#include "backend/sim_faults.h"
#include "sim/wire_box.h"

namespace quorvex::vbox {
namespace {

namespace fs = std::filesystem;
using sim::Report;

constexpr std::uint16_t kBusUsb = 0x03;             // BUS_USB of <linux/input.h>
constexpr std::uint8_t kDataReportId = 0x02;        // both directions: data reports
constexpr std::uint8_t kConnectReportId = 0xFD;     // host -> box: connect control report
constexpr int kPumpMs = 4;                          // how often replies are handed out
constexpr const char* kConfigfsGadgets = "/sys/kernel/config/usb_gadget";

// The box's report descriptor: a vendor page, report id 2 in and out and the
// connect report FD out, each reportLength - 1 bytes after the report id.
std::vector<std::uint8_t> ReportDescriptor(std::uint16_t reportLength) {
    // The report id is not counted: a reportLength of 65 gives n = 64, so lo = 0x40 and hi = 0x00;
    // 4096 gives 4095, so 0xFF and 0x0F. Item 0x96 takes the count as two bytes, low one first.
    const auto n = static_cast<std::uint16_t>(reportLength - 1);
    const auto lo = static_cast<std::uint8_t>(n & 0xFF), hi = static_cast<std::uint8_t>(n >> 8);
    // The logical maximum needs its two-byte form, since the one-byte value 0xFF would be read as
    // -1.
    return {0x06, 0x00, 0xFF,        // usage page: vendor defined
            0x09, 0x01,              // usage 1
            0xA1, 0x01,              // collection: application
            0x15, 0x00,              // logical minimum 0
            0x26, 0xFF, 0x00,        // logical maximum 255
            0x75, 0x08,              // report size: 8 bits
            0x85, kDataReportId,     // report id 2
            0x96, lo, hi,            // report count n
            0x09, 0x01, 0x81, 0x02,  // input: data, variable, absolute
            0x09, 0x01, 0x91, 0x02,  // output: data, variable, absolute
            0x85, kConnectReportId,  // report id FD
            0x96, lo, hi,            // report count n
            0x09, 0x01, 0x91, 0x02,  // output
            0xC0};                   // end collection
}

struct Options {
    bool uhid = false;
    bool gadget = false;
    int reportLength = 65;
    int kind = 2;
    std::vector<std::string> faults;
    std::string log;
    std::string image;       // the last update's image, written at each loader exit
    std::string name = "Quorvex virtual link box";
    int instance = 0;        // gadget: which controller and gadget directory
    std::string serial;      // the serial number; uhid: none, gadget: "VB" and the instance
    // Negative means no pull at the connect report; 0 plugs the box back in during the same pass
    // of Run's loop.
    int replugOnConnectMs = -1;
    bool shortInput = false; // input reports end after their data bytes
    int floodReports = 0;    // after the version reply and at SIGHUP: this many reports at once
};

// Pass it by reference: a copy would hold the same FILE and close it a second time.
class Logger {
public:
    explicit Logger(const std::string& path) {
        // Appends, so earlier lines stay. With no path, or one that cannot be opened, file_ stays
        // null and the lines go to standard error.
        if (!path.empty()) file_ = std::fopen(path.c_str(), "a");
    }
    ~Logger() {
        if (file_ != nullptr) std::fclose(file_);
    }
    void operator()(const std::string& line) {
        std::FILE* out = file_ != nullptr ? file_ : stderr;
        std::fprintf(out, "%s\n", line.c_str());
        // Flushed line by line so that another process can follow the events while the box runs.
        std::fflush(out);
    }

private:
    std::FILE* file_ = nullptr;
};

// The flush brings a refusal by the kernel into the stream state before it is checked; without it
// a rejected configfs setting would pass as written.
bool WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    out.flush();
    return static_cast<bool>(out);
}

// Gives the first line without its newline, or an empty string when the file cannot be read.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    return text;
}

// One kernel device that carries whole reports.
class Device {
public:
    virtual ~Device() = default;
    virtual bool Create() = 0;   // plugged in
    virtual void Destroy() = 0;  // pulled out
    virtual int Fd() const = 0;  // -1 when pulled out
    // Run asks for these anew on every pass, so a device may change what it waits for.
    virtual short Events() const { return POLLIN; }
    // Reads what the kernel has for the box; output reports go to onReport.
    virtual bool Service(short revents, const std::function<bool(const std::uint8_t*, std::size_t)>& onReport) = 0;
    virtual void Send(const Report& report) = 0;
};

// /dev/uhid: the device lives as long as the descriptor that created it.
class UhidDevice final : public Device {
public:
    UhidDevice(const Options& o, Logger& log) : options_(o), log_(log) {}
    ~UhidDevice() override { Destroy(); }

    bool Create() override {
        fd_ = ::open("/dev/uhid", O_RDWR | O_CLOEXEC | O_NONBLOCK);
        if (fd_ < 0) {
            log_(std::string("uhid: cannot open /dev/uhid: ") + std::strerror(errno));
            return false;
        }
        uhid_event ev{};
        ev.type = UHID_CREATE2;
        std::snprintf(reinterpret_cast<char*>(ev.u.create2.name), sizeof ev.u.create2.name, "%s",
                      options_.name.c_str());
        std::snprintf(reinterpret_cast<char*>(ev.u.create2.phys), sizeof ev.u.create2.phys,
                      "quorvex-virtual-box/%d", options_.instance);
        std::snprintf(reinterpret_cast<char*>(ev.u.create2.uniq), sizeof ev.u.create2.uniq, "%s",
                      options_.serial.c_str());
        const std::vector<std::uint8_t> rd = ReportDescriptor(static_cast<std::uint16_t>(options_.reportLength));
        ev.u.create2.rd_size = static_cast<std::uint16_t>(rd.size());
        std::memcpy(ev.u.create2.rd_data, rd.data(), rd.size());
        ev.u.create2.bus = kBusUsb;
        ev.u.create2.vendor = kLinkVendorId;
        ev.u.create2.product = kLinkProductId;
        ev.u.create2.version = 1;
        if (!WriteEvent(ev)) {
            log_(std::string("uhid: create failed: ") + std::strerror(errno));
            ::close(fd_);
            fd_ = -1;
            return false;
        }
        return true;
    }

    void Destroy() override {
        if (fd_ < 0) return;
        uhid_event ev{};
        ev.type = UHID_DESTROY;
        WriteEvent(ev);
        ::close(fd_);
        // Fd() now reports the box as pulled out, and a second call returns at once.
        fd_ = -1;
    }

    int Fd() const override { return fd_; }

    // Drains the queued events. False tells Run to pull the box out: either onReport asked for it
    // or the read failed for good.
    bool Service(short revents, const std::function<bool(const std::uint8_t*, std::size_t)>& onReport) override {
        if ((revents & POLLIN) == 0) return true;
        for (;;) {
            uhid_event ev{};
            const ssize_t n = ::read(fd_, &ev, sizeof ev);
            // EAGAIN means the queue is empty, the normal way out of the loop.
            if (n < 0) return errno == EAGAIN || errno == EINTR;
            if (n == 0) return true;
            switch (ev.type) {
            case UHID_OUTPUT:
                // Events still queued behind this report stay unread, as Run destroys the device
                // next.
                if (!onReport(ev.u.output.data, ev.u.output.size)) return false;
                break;
            case UHID_GET_REPORT: {  // the box has no feature or readable reports
                // The id pairs the answer with the waiting request; without an answer the host
                // would wait until the kernel's timeout.
                uhid_event reply{};
                reply.type = UHID_GET_REPORT_REPLY;
                reply.u.get_report_reply.id = ev.u.get_report.id;
                reply.u.get_report_reply.err = EIO;
                WriteEvent(reply);
                log_("get-report refused");
                break;
            }
            case UHID_SET_REPORT: {
                uhid_event reply{};
                reply.type = UHID_SET_REPORT_REPLY;
                reply.u.set_report_reply.id = ev.u.set_report.id;
                reply.u.set_report_reply.err = EIO;
                WriteEvent(reply);
                log_("set-report refused");
                break;
            }
            case UHID_OPEN: log_("host-open"); break;
            case UHID_CLOSE: log_("host-close"); break;
            default: break;
            }
        }
    }

    void Send(const Report& report) override {
        if (fd_ < 0) return;
        uhid_event ev{};
        ev.type = UHID_INPUT2;
        // UHID_INPUT2 carries its own size, so short reports keep their length; anything above
        // UHID_DATA_MAX would overrun the event's buffer and is cut.
        const std::size_t size = std::min<std::size_t>(report.size(), UHID_DATA_MAX);
        ev.u.input2.size = static_cast<std::uint16_t>(size);
        std::memcpy(ev.u.input2.data, report.data(), size);
        if (!WriteEvent(ev)) log_(std::string("uhid: input report lost: ") + std::strerror(errno));
    }

private:
    bool WriteEvent(const uhid_event& ev) {
        // One write has to carry the whole event; a partial one counts as failed.
        return ::write(fd_, &ev, sizeof ev) == static_cast<ssize_t>(sizeof ev);
    }

    const Options& options_;
    Logger& log_;
    int fd_ = -1;
};

// A configfs HID gadget on a device controller: plugged in by binding it to
// the controller, pulled out by unbinding it.
class GadgetDevice final : public Device {
public:
    GadgetDevice(const Options& o, Logger& log) : options_(o), log_(log) {}
    ~GadgetDevice() override {
        Destroy();
        Teardown();
    }

    bool Create() override {
        // The gadget's directories are set up once and stay through pulling and plugging; only the
        // binding changes.
        if (!made_ && !Setup()) return false;
        // Writing the controller's name to UDC binds the gadget, which is the plugging in.
        if (!WriteText(dir_ / "UDC", udc_)) {
            log_("gadget: cannot bind to " + udc_);
            return false;
        }
        // The function's node, by the minor number configfs reports.
        const std::string dev = ReadText(dir_ / "functions" / Function() / "dev");
        // dev reads major:minor, so "236:0" gives /dev/hidg0.
        const std::string node = "/dev/hidg" + dev.substr(dev.find(':') + 1);
        // The node may appear some time after the binding; 200 tries 10 ms apart wait about two
        // seconds.
        for (int attempt = 0; attempt < 200 && fd_ < 0; ++attempt) {
            fd_ = ::open(node.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
            if (fd_ < 0) ::usleep(10000);
        }
        if (fd_ < 0) {
            log_("gadget: cannot open " + node + ": " + std::strerror(errno));
            return false;
        }
        return true;
    }

    void Destroy() override {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        pending_.clear();
        // An empty line in UDC unbinds the gadget. Before Setup has succeeded there is nothing to
        // unbind and dir_ may be unset, hence the check.
        if (made_) WriteText(dir_ / "UDC", "\n");
    }

    int Fd() const override { return fd_; }
    // POLLOUT only while reports wait: an idle node is writable, and poll would otherwise return
    // at once on every pass.
    short Events() const override { return static_cast<short>(POLLIN | (pending_.empty() ? 0 : POLLOUT)); }

    bool Service(short revents, const std::function<bool(const std::uint8_t*, std::size_t)>& onReport) override {
        if (revents & POLLIN) {
            std::vector<std::uint8_t> buffer(static_cast<std::size_t>(options_.reportLength) + 1);
            for (;;) {
                const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
                if (n <= 0) break;
                if (!onReport(buffer.data(), static_cast<std::size_t>(n))) return false;
            }
        }
        if (revents & POLLOUT) Flush();
        return true;
    }

    void Send(const Report& report) override {
        // Goes through the queue even when it could be written at once, so that it cannot overtake
        // a waiting report.
        pending_.push_back(report);
        Flush();
    }

private:
    std::string Function() const { return "hid.usb" + std::to_string(options_.instance); }

    void Flush() {
        while (!pending_.empty() && fd_ >= 0) {
            const Report& r = pending_.front();
            const ssize_t n = ::write(fd_, r.data(), r.size());
            if (n < 0) {
                // On EAGAIN the report stays at the front for the next POLLOUT; after another
                // error it is dropped so that it cannot block the ones behind it.
                if (errno != EAGAIN) {
                    log_(std::string("gadget: input report lost: ") + std::strerror(errno));
                    pending_.pop_front();
                }
                return;  // the host has not fetched the previous report yet
            }
            pending_.pop_front();
        }
    }

    bool Setup() {
        const std::vector<std::string> udcs = Controllers();
        if (static_cast<std::size_t>(options_.instance) >= udcs.size()) {
            log_("gadget: no device controller number " + std::to_string(options_.instance) +
                 " in /sys/class/udc");
            return false;
        }
        udc_ = udcs[static_cast<std::size_t>(options_.instance)];
        dir_ = fs::path(kConfigfsGadgets) / ("quorvex" + std::to_string(options_.instance));
        std::error_code ec;
        fs::create_directories(dir_ / "strings/0x409", ec);
        fs::create_directories(dir_ / "configs/c.1/strings/0x409", ec);
        fs::create_directories(dir_ / "functions" / Function(), ec);
        char id[16];
        std::snprintf(id, sizeof id, "0x%04x", kLinkVendorId);
        bool ok = WriteText(dir_ / "idVendor", id);
        std::snprintf(id, sizeof id, "0x%04x", kLinkProductId);
        ok = ok && WriteText(dir_ / "idProduct", id);
        ok = ok && WriteText(dir_ / "strings/0x409/manufacturer", "Quorvex");
        ok = ok && WriteText(dir_ / "strings/0x409/product", options_.name);
        ok = ok && WriteText(dir_ / "strings/0x409/serialnumber",
                               options_.serial.empty() ? "VB" + std::to_string(options_.instance) : options_.serial);
        ok = ok && WriteText(dir_ / "configs/c.1/strings/0x409/configuration", "link");
        const fs::path function = dir_ / "functions" / Function();
        ok = ok && WriteText(function / "protocol", "0") && WriteText(function / "subclass", "0");
        ok = ok && WriteText(function / "report_length", std::to_string(options_.reportLength));
        const std::vector<std::uint8_t> rd = ReportDescriptor(static_cast<std::uint16_t>(options_.reportLength));
        {
            std::ofstream out(function / "report_desc", std::ios::binary);
            out.write(reinterpret_cast<const char*>(rd.data()), static_cast<std::streamsize>(rd.size()));
            ok = ok && static_cast<bool>(out.flush());
        }
        fs::create_symlink(function, dir_ / "configs/c.1" / Function(), ec);
        if (!ok || ec) {
            log_("gadget: cannot set up " + dir_.string() + (ec ? ": " + ec.message() : ""));
            return false;
        }
        made_ = true;
        return true;
    }

    void Teardown() {
        // Undoes Setup in reverse. configfs removes a directory only when nothing made inside it
        // is left, and its attribute files cannot be deleted, so each directory is removed singly
        // rather than with remove_all.
        if (!made_) return;
        std::error_code ec;
        fs::remove(dir_ / "configs/c.1" / Function(), ec);
        fs::remove(dir_ / "configs/c.1/strings/0x409", ec);
        fs::remove(dir_ / "configs/c.1", ec);
        fs::remove(dir_ / "functions" / Function(), ec);
        fs::remove(dir_ / "strings/0x409", ec);
        fs::remove(dir_, ec);
        made_ = false;
    }

    static std::vector<std::string> Controllers() {
        std::vector<std::string> names;
        std::error_code ec;
        // Without /sys/class/udc the error code leaves the list empty, and Setup reports the
        // missing controller.
        for (const auto& entry : fs::directory_iterator("/sys/class/udc", ec)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory order is unspecified; sorting keeps an instance number on the same controller
        // from run to run.
        std::sort(names.begin(), names.end());
        return names;
    }

    const Options& options_;
    Logger& log_;
    fs::path dir_;
    std::string udc_;
    // Set once Setup has succeeded; dir_ and udc_ hold from then on, through replugging, until
    // Teardown.
    bool made_ = false;
    int fd_ = -1;
    std::deque<Report> pending_;
};

// Runs the box until SIGTERM or SIGINT and returns the exit code: 0 after these, 2 for an unknown
// fault, 3 when the first plug fails. The loop carries the host's reports from the device to box
// and the replies back.
int Run(const Options& o) {
    // Declared before box and device, which refer to it, so it is destroyed after them.
    Logger log(o.log);
    SteadyClock clock;
    sim::EscConfig esc;
    esc.kind = static_cast<std::uint8_t>(o.kind);
    sim::WireBox box(clock, esc, static_cast<std::uint16_t>(o.reportLength),
                     [&log](const std::string& line) { log(line); });
    for (const std::string& fault : o.faults) {
        if (!ApplySimFault(fault, box.Box())) {
            std::cerr << "quorvex-virtual-box: unknown fault " << fault << '\n';
            return 2;
        }
    }
    if (!o.image.empty()) {
        box.OnLoaderLeft([&o, &log](const std::vector<std::uint8_t>& file) {
            std::string error;
            const std::string_view bytes(reinterpret_cast<const char*>(file.data()), file.size());
            if (!WriteFileAtomically(o.image, bytes, error)) log("image: " + error);
        });
    }

    std::unique_ptr<Device> device;
    if (o.gadget) device = std::make_unique<GadgetDevice>(o, log);
    else device = std::make_unique<UhidDevice>(o, log);

    sigset_t signals;
    sigemptyset(&signals);
    for (int s : {SIGUSR1, SIGUSR2, SIGTERM, SIGINT, SIGHUP}) sigaddset(&signals, s);
    // Once blocked, the signals no longer trigger their default action, which would end the
    // process; they wait at sigfd and are handled at one known point of the loop.
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    const int sigfd = ::signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK);

    // Plugging in twice changes nothing, and box hears of the plug only after the kernel device
    // exists.
    auto plug = [&]() -> bool {
        if (device->Fd() >= 0) return true;
        if (!device->Create()) return false;
        box.Plug();
        return true;
    };
    // The device goes first, and a box already out is left alone, so SIGUSR1 twice counts once.
    auto unplug = [&] {
        if (device->Fd() < 0) return;
        device->Destroy();
        box.Unplug();
    };
    // Only a failed first plug ends the program; later callers ignore the result and the loop goes
    // on.
    if (!plug()) return 3;

    // One-shot: cleared at the first connect report, so the box is not pulled again when the host
    // reconnects.
    bool replugPending = o.replugOnConnectMs >= 0;
    std::uint32_t replugAtMs = 0;
    bool waitingToReplug = false;
    // True from the start when no flood was asked for; otherwise the first version reply sets it,
    // so that later replies start none.
    bool flooded = o.floodReports == 0;
    // Reports numbered 0, 1, ... (one data byte, the number's low byte), all
    // at once, so that a reader can tell which of them the kernel kept.
    auto flood = [&] {
        for (int i = 0; i < o.floodReports; ++i) {
            Report r(static_cast<std::size_t>(o.reportLength), 0x00);
            r[0] = kDataReportId;
            // Numbered reports of 1 to 8 data bytes, short ones end there.
            const std::size_t count = 1 + static_cast<std::size_t>(i) % 8;
            // Report 9 has 2 data bytes: r[1] = 2, then 9 twice, and with --short-input it is 4
            // bytes long. Report 300 has 5 bytes of value 44, since only the low byte is kept.
            r[1] = static_cast<std::uint8_t>(count);
            std::fill_n(r.begin() + 2, count, static_cast<std::uint8_t>(i));
            if (o.shortInput) r.resize(2 + count);
            device->Send(r);
        }
        log("flood reports=" + std::to_string(o.floodReports));
    };
    auto onReport = [&](const std::uint8_t* report, std::size_t length) -> bool {
        const bool stays = box.TakeOutputReport(report, length);
        if (length > 0 && report[0] == kConnectReportId && replugPending) {
            replugPending = false;
            waitingToReplug = true;
            replugAtMs = clock.NowMs() + static_cast<std::uint32_t>(o.replugOnConnectMs);
            // False travels back through Service to the loop, which pulls the box out and plugs it
            // in again once replugAtMs is reached.
            return false;
        }
        return stays;
    };

    for (;;) {
        // Built anew on each pass, because plugging changes the descriptor and queued reports
        // change the wanted events. The kPumpMs timeout lets replies go out when no event comes.
        pollfd fds[2] = {{sigfd, POLLIN, 0}, {device->Fd(), device->Events(), 0}};
        ::poll(fds, device->Fd() >= 0 ? 2 : 1, kPumpMs);
        if (fds[0].revents & POLLIN) {
            signalfd_siginfo info{};
            while (::read(sigfd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
                if (info.ssi_signo == SIGUSR1) unplug();
                else if (info.ssi_signo == SIGUSR2) plug();
                else if (info.ssi_signo == SIGHUP) flood();
                else {
                    unplug();
                    log("exit");
                    return 0;
                }
            }
        }
        // A signal may have pulled the box out since poll; when poll watched only sigfd, revents
        // is still 0.
        if (device->Fd() >= 0 && fds[1].revents != 0) {
            if (!device->Service(fds[1].revents, onReport)) unplug();
        }
        // The signed difference holds across a wrap of the 32-bit count: with replugAtMs = 0x10
        // and the clock at 0xFFFFFFF0 it is -32, so the box stays out for 32 ms more.
        if (waitingToReplug && static_cast<std::int32_t>(clock.NowMs() - replugAtMs) >= 0) {
            waitingToReplug = false;
            plug();
        }
        // Replies are not fetched from box while there is no device to carry them.
        if (device->Fd() < 0) continue;
        for (Report& r : box.TakeInputReports()) {
            // Byte 1 is the number of data bytes after the two-byte head: r[1] = 3 leaves 5 bytes,
            // and min keeps a count beyond the report from lengthening it.
            if (o.shortInput && r.size() >= 2) r.resize(std::min<std::size_t>(r.size(), 2u + r[1]));
            device->Send(r);
            // Checked after the reply has been sent, so the flood lands right behind it; a
            // shortened report may end before byte 2, hence the size test.
            if (!flooded && r.size() > 2 && r[2] == RSP_LINK_VERSION) {
                flooded = true;
                flood();
            }
        }
    }
}

}  // namespace
}  // namespace quorvex::vbox

int main(int argc, char** argv) {
    using quorvex::vbox::Options;
    Options o;
    CLI::App app{"The simulated link box with its ESC behind a real kernel device (uhid or a USB gadget)."};
    auto* way = app.add_option_group("device");
    way->add_flag("--uhid", o.uhid, "make the box through /dev/uhid");
    way->add_flag("--gadget", o.gadget, "make the box as a configfs USB HID gadget");
    way->require_option(1);
    app.add_option("--report-length", o.reportLength, "report length L, report id included")
        ->check(CLI::Range(61, 4096));
    app.add_option("--kind", o.kind, "ESC kind behind the box")->check(CLI::Range(0, 255));
    app.add_option("--fault", o.faults, "a scripted fault as the CLI's --sim-fault names it")
        ->check([](const std::string& f) { return quorvex::IsSimFault(f) ? "" : "unknown fault " + f; });
    app.add_option("--log", o.log, "file the events are appended to (default: standard error)");
    app.add_option("--image", o.image, "file the last firmware image is written to, as its file held it");
    app.add_option("--name", o.name, "the device's name");
    app.add_option("--serial", o.serial, "the device's serial number");
    app.add_option("--instance", o.instance, "gadget: controller and gadget number (0, 1, ...)")
        ->check(CLI::Range(0, 15));
    app.add_option("--replug-on-connect", o.replugOnConnectMs,
                   "pull the box out at the first connect report and plug it back after MS ms");
    app.add_flag("--short-input", o.shortInput, "input reports end after their data bytes");
    app.add_option("--flood", o.floodReports,
                   "after the version reply and at SIGHUP, this many numbered input reports at once")
        ->check(CLI::Range(0, 100000));
    CLI11_PARSE(app, argc, argv);
    return quorvex::vbox::Run(o);
}
