/*
 * Builds a backend around a simulated link box and turns fault names, given as text, into settings
 * of that box. IsSimFault tells whether a text is a known fault and ApplySimFault acts on it; both
 * use the same parsers, so a new fault has to be added to both. Some faults are not settings of
 * the box: ApplySimFault merely accepts them, and HoldAtBlock and ApplyImageFileFaults pick theirs
 * out of the whole list of faults.
 */
#include "cli/backends.h"

#include <charconv>
#include <fstream>

#include "base/file_path.h"
#include "base/frames.h"

namespace quorvex::cli {
namespace {

constexpr const char* kSilentAfterBlocks = "silent-after-blocks=";
constexpr const char* kUnplugAfterBlocks = "unplug-after-blocks=";
constexpr const char* kClampByte = "clamp-byte=";
constexpr const char* kGrowImage = "grow-image=";
constexpr const char* kHoldAtBlock = "hold-at-block=";
constexpr int kMaxClampIndex = 63;  // beyond any kind's parameter block

// "<prefix>N" with N a block count.
bool BlockCount(const std::string& fault, const char* prefixText, int& blocks) {
    const std::string prefix = prefixText;
    // Searching backwards from position 0 can match only at the very start, so this is a plain
    // prefix test.
    if (fault.rfind(prefix, 0) != 0) return false;
    const char* first = fault.data() + prefix.size();
    const char* last = fault.data() + fault.size();
    auto [ptr, ec] = std::from_chars(first, last, blocks);
    // The number must fill the rest of the text: "grow-image=12" gives 12, while "grow-image=",
    // "grow-image=12k" and "grow-image=-1" are refused, as is a number too large for int. blocks
    // may have been changed even when the result is false.
    return ec == std::errc() && ptr == last && first != last && blocks >= 0;
}

// "clamp-byte=K:MAX": K a parameter reply byte (0..63), MAX 0..255.
bool ByteClamp(const std::string& fault, int& index, int& max) {
    const std::string prefix = kClampByte;
    if (fault.rfind(prefix, 0) != 0) return false;
    const char* first = fault.data() + prefix.size();
    const char* last = fault.data() + fault.size();
    auto [colon, ec] = std::from_chars(first, last, index);
    // Parsing stops at the first character that is no digit, and that must be the colon. The end
    // is tested first, so "clamp-byte=7" is refused before colon is read.
    if (ec != std::errc() || colon == first || colon == last || *colon != ':') return false;
    auto [end, ec2] = std::from_chars(colon + 1, last, max);
    // "clamp-byte=7:200" gives index 7 and max 200; "clamp-byte=64:200" and "clamp-byte=7:256" are
    // out of range. These limits also mean that the casts in ApplySimFault lose nothing.
    return ec2 == std::errc() && end == last && end != colon + 1 && index >= 0 &&
           index <= kMaxClampIndex && max >= 0 && max <= 0xFF;
}

}  // namespace

// Only the form of the text counts here; the numbers parsed on the way are dropped.
bool IsSimFault(const std::string& fault) {
    int blocks = 0, index = 0, max = 0;
    return fault == "no-box" || fault == "no-esc" || fault == "open-fails" ||
           fault == "silent-after-read" || fault == "short-param-reply" ||
           fault == "reset-on-update" || fault == "loader-until-image" || fault == "two-boxes" ||
           fault == "box-held" || fault == "hold-after-write" ||
           BlockCount(fault, kHoldAtBlock, blocks) || BlockCount(fault, kSilentAfterBlocks, blocks) ||
           BlockCount(fault, kUnplugAfterBlocks, blocks) || BlockCount(fault, kGrowImage, blocks) ||
           ByteClamp(fault, index, max);
}

// Sets one fault on box. The result is true as well for known faults that are carried out
// elsewhere, and false for unknown text. The short reply length is worked out from the kind the
// box's ESC has at the time of the call.
bool ApplySimFault(sim::SimLinkBox& box, const std::string& fault) {
    int blocks = 0, index = 0, max = 0;
    if (fault == "no-box") box.SetBoxCount(0);
    else if (fault == "no-esc") box.DetachEsc();
    else if (fault == "open-fails") box.SetOpenFails(true);
    else if (fault == "short-param-reply")  // every parameter reply one byte short
        box.SetParamReplyLength(static_cast<int>(ParamReplyLengthFor(box.EscState().config.kind)) - 1);
    else if (fault == "reset-on-update") box.SetUpdateResetsParams(true);
    else if (fault == "loader-until-image") box.SetLoaderUntilImageCompletes(true);
    else if (fault == "two-boxes") box.SetBoxCount(2);
    else if (fault == "box-held") box.SetHeldBy("quorvex (PID 4242)");
    else if (BlockCount(fault, kSilentAfterBlocks, blocks)) box.SilentAfterBlocks(blocks);
    else if (BlockCount(fault, kUnplugAfterBlocks, blocks)) box.UnplugAfterBlocks(blocks);
    else if (ByteClamp(fault, index, max))
        box.ClampStoredByte(static_cast<std::size_t>(index), static_cast<std::uint8_t>(max));
    // Applied once the ESC is connected, to the image file, or by the runner.
    else return fault == "silent-after-read" || fault == "hold-after-write" ||
                BlockCount(fault, kGrowImage, blocks) || BlockCount(fault, kHoldAtBlock, blocks);
    return true;
}

// The first well-formed hold-at-block fault wins. No such fault gives -1, because 0 is a valid
// block number.
int HoldAtBlock(const std::vector<std::string>& faults) {
    for (const std::string& fault : faults) {
        int blocks = 0;
        if (BlockCount(fault, kHoldAtBlock, blocks)) return blocks;
    }
    return -1;
}

// The number is a count of bytes here, not of blocks. Several such faults add up: "grow-image=16"
// and "grow-image=4" make the file 20 bytes longer.
void ApplyImageFileFaults(const std::vector<std::string>& faults, const std::string& image) {
    for (const std::string& fault : faults) {
        int bytes = 0;
        if (!BlockCount(fault, kGrowImage, bytes)) continue;
        // As a copy still under way would: the file grows after it was looked at.
        std::ofstream(PathFromUtf8(image), std::ios::binary | std::ios::app)
            << std::string(static_cast<std::size_t>(bytes), '\x5A');
    }
}

Backend MakeSimulatedBackend(Clock& clock, std::uint8_t kind) {
    sim::EscConfig esc;
    esc.kind = kind;
    auto box = std::make_unique<sim::SimLinkBox>(clock, esc);
    Backend b;
    // The pointers are taken before the move below, which leaves box null. b.sim stays valid only
    // as long as b.hid keeps the box alive.
    b.sim = box.get();
    b.notifier = &box->Notifier();
    b.hid = std::move(box);
    return b;
}

}  // namespace quorvex::cli
