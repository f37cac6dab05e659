/*
 * Turns ESC kinds into lengths and names, fills the send buffer, gathers acknowledgements and
 * formats version replies. An acknowledgement may arrive split over several Take calls, so its
 * buffer keeps state between them and needs Empty before each new wait.
 */
#include "base/frames.h"

#include <cstdio>

namespace quorvex {

std::uint32_t ParamReplyLengthFor(std::uint8_t kind) {
    switch (kind) {
    case ESC_AIR: return 11;
    case ESC_CAR: return 11;
    case ESC_CAR_TURBO: return 14;
    case ESC_AIR_BEC: return 12;
    case ESC_MULTI: return 6;
    default: return 0;
    }
}

std::uint32_t ParamFrameLengthFor(std::uint8_t kind) {
    const std::uint32_t reply = ParamReplyLengthFor(kind);
    // An unknown kind stays 0 rather than becoming a frame of 2 bytes.
    return reply == 0 ? 0 : reply + 2;  // lead and trailer
}

const char* EscKindName(std::uint8_t kind) {
    switch (kind) {
    case ESC_AIR: return "air";
    case ESC_CAR: return "car";
    case ESC_CAR_TURBO: return "car with turbo";
    case ESC_AIR_BEC: return "air with BEC voltage";
    case ESC_MULTI: return "multirotor";
    default: return "unknown";
    }
}

void FrameBuffer::SetCommand(std::uint8_t code) {
    bytes[0] = code;
    length = 1;
}

void FrameBuffer::SetCommand(const std::array<std::uint8_t, 2>& code) {
    bytes[0] = code[0];
    bytes[1] = code[1];
    length = 2;
}

void FrameBuffer::SetWord(std::uint32_t value) {
    // High byte first: 512 becomes 0x02, 0x00. Bits above the low 16 are dropped.
    bytes[0] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(value & 0xFF);
    length = 2;
}

void AckBuffer::Empty() {
    bytes = {0, 0};
    taken = 0;
}

void AckBuffer::Take(const std::uint8_t* reply, std::uint32_t count) {
    const std::uint32_t n = count >= 2 ? 2 : count;
    for (std::uint32_t i = 0; i < n; ++i) {
        if (taken < 2) bytes[taken] = reply[i];
        // Counting on to 3 lets a stray byte after "ok" spoil it in a later call; stopping there
        // keeps the count from wrapping.
        if (taken < 3) ++taken;  // only 0, 1, 2 and "more than 2" matter
    }
}

bool AckBuffer::IsAck() const {
    return taken == 2 && bytes[0] == kAckFirst && bytes[1] == kAckSecond;
}

// No length is passed, so r must hold at least 7 bytes.
std::string EscVersionText(const std::uint8_t* r) {
    char text[64];
    std::snprintf(text, sizeof text, "V%d.%02d_%02d%02d%02d", r[2], r[3], r[4], r[5], r[6]);
    return text;
}

std::string LinkVersionText(const std::uint8_t* reply, std::uint32_t count) {
    // Guards each index, so a short reply prints zeros instead of reading past count.
    auto at = [&](std::uint32_t i) -> int { return i < count ? reply[i] : 0; };
    char text[64];
    std::snprintf(text, sizeof text, "V%d.%02d_%2d%02d%d", at(1), at(3), at(5), at(6), at(7));
    return text;
}

}  // namespace quorvex
