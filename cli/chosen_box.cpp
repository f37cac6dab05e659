/*
 * Narrows a HidLibrary to the one box at a stored path, so that callers see either that box at
 * index 0 or no box. The count, string and open calls each look the path up afresh in the inner
 * library and pass on the index found there. The result refers to inner, which must outlive it.
 */
#include "cli/chosen_box.h"

#include <optional>

#include "base/frames.h"
#include "link/forwarding_hid_library.h"
#include "link/link.h"

namespace quorvex::cli {
namespace {

class ChosenBox final : public ForwardingHidLibrary {
public:
    ChosenBox(HidLibrary& inner, std::string path)
        : ForwardingHidLibrary(inner), path_(std::move(path)) {}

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
        // Cleared before the lookup, so that a caller who tests only the handle also sees the
        // failure when the box is gone.
        handle = 0;
        const std::optional<std::uint32_t> inner = InnerIndex(vid, pid);
        if (index != 0 || !inner) return kHidNotFound;
        return inner_.Open(handle, *inner, vid, pid, inputReportBuffers);
    }

private:
    // Where the chosen box is in the full list now (boxes come and go).
    std::optional<std::uint32_t> InnerIndex(std::uint16_t vid, std::uint16_t pid) {
        const std::uint32_t count = inner_.GetNumHidDevices(vid, pid);
        // If the box is the third of three, outer index 0 becomes inner index 2. An entry whose
        // path cannot be read is passed over.
        for (std::uint32_t i = 0; i < count; ++i) {
            std::string path;
            if (inner_.GetHidString(i, vid, pid, kHidPathString, path) == kHidSuccess &&
                SamePath(path, path_))
                return i;
        }
        return std::nullopt;
    }

    std::string path_;
};

}  // namespace

std::unique_ptr<HidLibrary> ChooseBox(HidLibrary& inner, const std::string& path) {
    return std::make_unique<ChosenBox>(inner, path);
}

}  // namespace quorvex::cli
