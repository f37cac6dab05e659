/*
 * Probes each attached link box by opening it once, records the outcome with a reason, and formats
 * such a record as one line of text.
 */
#include "cli/boxes_seen.h"

#include "base/frames.h"
#include "link/link.h"

namespace quorvex::cli {

std::vector<BoxSeen> SeeBoxes(HidLibrary& hid) {
    std::vector<BoxSeen> boxes;
    const std::uint32_t count = hid.GetNumHidDevices(kLinkVendorId, kLinkProductId);
    for (std::uint32_t i = 0; i < count; ++i) {
        BoxSeen box;
        // A box whose path cannot be read stays in the list and is still opened, because Open goes
        // by index.
        if (hid.GetHidString(i, kLinkVendorId, kLinkProductId, kHidPathString, box.path) != kHidSuccess)
            box.path = "(path unreadable)";
        HidHandle handle = 0;
        hid.Open(handle, i, kLinkVendorId, kLinkProductId, kInputReportBuffers);
        if (handle != 0 && hid.IsOpened(handle)) {
            // Closed at once, so the probe does not keep hold of the box.
            hid.Close(handle);
        } else {
            box.reason = hid.LastOpenError();
            if (box.reason.empty()) box.reason = "reason unknown";
            box.state = hid.LastOpenBusy() ? BoxSeen::State::Busy : BoxSeen::State::CannotOpen;
        }
        boxes.push_back(std::move(box));
    }
    return boxes;
}

std::string BoxLine(const BoxSeen& box) {
    const std::string line = box.path + "  link box 10c4:8468  ";
    switch (box.state) {
    case BoxSeen::State::Ready: return line + "ready";
    case BoxSeen::State::Busy: return line + box.reason;
    case BoxSeen::State::CannotOpen: return line + "cannot be opened (" + box.reason + ")";
    }
    // Reached only by a value outside the enumeration; the cases above all return.
    return line;
}

}  // namespace quorvex::cli
