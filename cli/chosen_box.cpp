#include "cli/chosen_box.h"

#include <optional>

#include "base/frames.h"
#include "link/link.h"

namespace quorvex::cli {
namespace {

class ChosenBox final : public HidLibrary {
public:
    ChosenBox(HidLibrary& inner, std::string path) : inner_(inner), path_(std::move(path)) {}

    std::uint32_t GetNumHidDevices(std::uint16_t vid, std::uint16_t pid) override {
        return InnerIndex(vid, pid) ? 1 : 0;
    }
    HidStatus GetHidString(std::uint32_t index, std::uint16_t vid, std::uint16_t pid,
                           std::uint8_t type, std::string& out) override {
        const std::optional<std::uint32_t> inner = InnerIndex(vid, pid);
        if (index != 0 || !inner) return kHidNotFound;
        return inner_.GetHidString(*inner, vid, pid, type, out);
    }
    HidStatus Open(HidHandle& handle, std::uint32_t index, std::uint16_t vid, std::uint16_t pid,
                   std::uint32_t inputReportBuffers) override {
        handle = 0;
        const std::optional<std::uint32_t> inner = InnerIndex(vid, pid);
        if (index != 0 || !inner) return kHidNotFound;
        return inner_.Open(handle, *inner, vid, pid, inputReportBuffers);
    }
    bool IsOpened(HidHandle handle) override { return inner_.IsOpened(handle); }
    HidStatus Close(HidHandle handle) override { return inner_.Close(handle); }
    void SetTimeouts(HidHandle handle, std::uint32_t getReportMs, std::uint32_t setReportMs) override {
        inner_.SetTimeouts(handle, getReportMs, setReportMs);
    }
    std::uint16_t GetOutputReportBufferLength(HidHandle handle) override {
        return inner_.GetOutputReportBufferLength(handle);
    }
    std::uint32_t GetMaxReportRequest(HidHandle handle) override {
        return inner_.GetMaxReportRequest(handle);
    }
    HidStatus SetOutputReportInterrupt(HidHandle handle, const std::uint8_t* buffer,
                                       std::uint32_t length) override {
        return inner_.SetOutputReportInterrupt(handle, buffer, length);
    }
    HidStatus SetOutputReportControl(HidHandle handle, const std::uint8_t* buffer,
                                     std::uint32_t length) override {
        return inner_.SetOutputReportControl(handle, buffer, length);
    }
    HidStatus GetInputReportInterrupt(HidHandle handle, std::uint8_t* buffer,
                                      std::uint32_t bufferSize, std::uint32_t numReports,
                                      std::uint32_t& bytesReturned) override {
        return inner_.GetInputReportInterrupt(handle, buffer, bufferSize, numReports, bytesReturned);
    }
    HidStatus GetString(HidHandle handle, std::uint8_t type, std::string& out) override {
        return inner_.GetString(handle, type, out);
    }
    HidGuid GetHidGuid() override { return inner_.GetHidGuid(); }
    HidStatus GetHidLibraryVersion(std::uint8_t& major, std::uint8_t& minor, bool& release) override {
        return inner_.GetHidLibraryVersion(major, minor, release);
    }
    std::string LastOpenError() const override { return inner_.LastOpenError(); }
    bool LastOpenBusy() const override { return inner_.LastOpenBusy(); }

private:
    // Where the chosen box is in the full list now (boxes come and go).
    std::optional<std::uint32_t> InnerIndex(std::uint16_t vid, std::uint16_t pid) {
        const std::uint32_t count = inner_.GetNumHidDevices(vid, pid);
        for (std::uint32_t i = 0; i < count; ++i) {
            std::string path;
            if (inner_.GetHidString(i, vid, pid, kHidPathString, path) == kHidSuccess &&
                SamePath(path, path_))
                return i;
        }
        return std::nullopt;
    }

    HidLibrary& inner_;
    std::string path_;
};

}  // namespace

std::unique_ptr<HidLibrary> ChooseBox(HidLibrary& inner, const std::string& path) {
    return std::make_unique<ChosenBox>(inner, path);
}

}  // namespace quorvex::cli
