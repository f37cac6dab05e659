// The frames of the last minutes, kept in memory for a report to support: a
// ring that forgets frames older than its span and beyond its count, so that
// a long session costs a bounded few megabytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace quorvex {

// One frame as --trace prints it: "[    12.345] -> E1 00 ..." (seconds since
// the run's start; "->" sent, "<-" received).
std::string TraceLine(std::uint32_t ms, bool outgoing, const std::uint8_t* bytes, std::uint32_t count);

class FrameRing {
public:
    static constexpr std::uint32_t kSpanMs = 5 * 60 * 1000;
    static constexpr std::size_t kMaxFrames = 20000;
    static constexpr std::uint32_t kMaxFrameBytes = 256;  // a longer frame keeps its start

    explicit FrameRing(std::uint32_t spanMs = kSpanMs, std::size_t maxFrames = kMaxFrames);

    // A frame at ms of a clock that may wrap.
    void Add(std::uint32_t ms, bool outgoing, const std::uint8_t* bytes, std::uint32_t count);
    // The frames kept, oldest first, as TraceLine gives them, times counted from originMs.
    std::vector<std::string> Lines(std::uint32_t originMs) const;
    std::size_t Size() const { return frames_.size(); }

private:
    struct Frame {
        std::uint32_t ms;
        bool outgoing;
        std::uint32_t count;  // as received; bytes may hold only its start
        std::vector<std::uint8_t> bytes;
    };
    std::uint32_t spanMs_;
    std::size_t maxFrames_;
    std::deque<Frame> frames_;
};

}  // namespace quorvex
