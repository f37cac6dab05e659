#include "protocol/frame_ring.h"

#include <algorithm>
#include <cstdio>

namespace quorvex {

std::string TraceLine(std::uint32_t ms, bool outgoing, const std::uint8_t* bytes, std::uint32_t count) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%6u.%03u] %s", ms / 1000, ms % 1000, outgoing ? "->" : "<-");
    std::string line = stamp;
    line.reserve(line.size() + 3 * std::size_t(count));
    for (std::uint32_t i = 0; i < count; ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", bytes[i]);
        line += hex;
    }
    return line;
}

FrameRing::FrameRing(std::uint32_t spanMs, std::size_t maxFrames) : spanMs_(spanMs), maxFrames_(maxFrames) {}

void FrameRing::Add(std::uint32_t ms, bool outgoing, const std::uint8_t* bytes, std::uint32_t count) {
    const std::uint32_t kept = std::min(count, kMaxFrameBytes);
    frames_.push_back({ms, outgoing, count, std::vector<std::uint8_t>(bytes, bytes + kept)});
    // Unsigned differences stay right across a wrap of the clock.
    while (!frames_.empty() && (frames_.size() > maxFrames_ || ms - frames_.front().ms > spanMs_))
        frames_.pop_front();
}

std::vector<std::string> FrameRing::Lines(std::uint32_t originMs) const {
    std::vector<std::string> lines;
    lines.reserve(frames_.size());
    for (const Frame& frame : frames_) {
        std::string line = TraceLine(frame.ms - originMs, frame.outgoing, frame.bytes.data(),
                                     std::uint32_t(frame.bytes.size()));
        if (frame.count > frame.bytes.size())
            line += " ... (" + std::to_string(frame.count) + " bytes)";
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace quorvex
