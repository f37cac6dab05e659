// A HidLibrary that passes every call on to another one.  Wrappers that
// change one or two calls (choosing one box among several, slipping bytes into
// a read) derive from it, so a call added to HidLibrary reaches the inner
// library through every wrapper instead of falling back to a default.
#pragma once

#include "link/hid_library.h"

namespace quorvex {

class ForwardingHidLibrary : public HidLibrary {
public:
    // Keeps a reference without owning it, so inner must outlive this object.
    explicit ForwardingHidLibrary(HidLibrary& inner) : inner_(inner) {}

    std::uint32_t GetNumHidDevices(std::uint16_t vid, std::uint16_t pid) override {
        return inner_.GetNumHidDevices(vid, pid);
    }
    HidStatus GetHidString(std::uint32_t index, std::uint16_t vid, std::uint16_t pid,
                           std::uint8_t type, std::string& out) override {
        return inner_.GetHidString(index, vid, pid, type, out);
    }
    HidStatus Open(HidHandle& handle, std::uint32_t index, std::uint16_t vid, std::uint16_t pid,
                   std::uint32_t inputReportBuffers) override {
        return inner_.Open(handle, index, vid, pid, inputReportBuffers);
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
    HidStatus GetHidLibraryVersion(std::uint8_t& major, std::uint8_t& minor, bool& release) override {
        return inner_.GetHidLibraryVersion(major, minor, release);
    }
    std::string LastOpenError() const override { return inner_.LastOpenError(); }
    bool LastOpenBusy() const override { return inner_.LastOpenBusy(); }

protected:
    HidLibrary& inner_;
};

}  // namespace quorvex
