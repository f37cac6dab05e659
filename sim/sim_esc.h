// The simulated ESC behind the link box: parses the byte stream that the box
// passes on, one byte at a time (frames may be split over any number of
// reports), keeps its parameters and runs the firmware loader.  Replies are
// handed back to the box, which frames them into input reports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "link/clock.h"
#include "sim/sim_link_box.h"

namespace quorvex::sim {

// What a reply answers; the box applies its scripted faults by kind.
enum class ReplyKind { Present, Version, Params, UpdateReady, Ack, LinkVersion };

struct SimReply {
    ReplyKind kind;
    std::vector<std::uint8_t> bytes;
    std::uint32_t delayMs = 0;  // the reply is ready only this long after the byte that caused it
};

// A partial frame is dropped when no byte followed for this long, as a real
// ESC's receiver resynchronises after a broken transfer.
constexpr std::uint32_t kFrameGapMs = 500;

// The parameter bytes (reply form) of a kind's defaults; a fixed 11-byte set
// for a kind outside 1..5.
std::vector<std::uint8_t> DefaultParamsFor(std::uint8_t kind);

class SimEsc {
public:
    SimEsc(Clock& clock, const EscConfig& config);

    // Takes one byte from the box; appends any replies it causes to out.
    void Receive(std::uint8_t byte, std::vector<SimReply>& out);
    // Forgets a frame in progress (the stream was cut, e.g. by an unplug).
    void DropPartialFrame();
    // The firmware and its settings are erased: only the loader answers, until
    // an image completes; the settings start from the kind's defaults.
    void EnterLoaderOnly();

    SimLinkBox::Esc& State() { return state_; }
    const SimLinkBox::Esc& State() const { return state_; }

    // Scripted faults; see SimLinkBox.
    int silentPolls = 0;
    bool silent = false;
    int silentAfterBlocks = -1;  // -1: acknowledge every block
    int nextVersionLength = -1;  // -1: 7 bytes
    int nextParamLength = -1;    // -1: the kind's length
    int paramLength = -1;        // every reply; -1: the kind's length
    std::map<std::size_t, std::uint8_t> storeLimits;  // reply byte -> most it stores
    std::uint32_t loaderStepDelayMs = 0;  // the update request, image begin and end answered late

private:
    enum class Parse {
        Idle,          // normal firmware, awaiting a command
        ParamFrame,    // collecting a parameter frame after F2
        LoaderIdle,    // loader, awaiting a command or a block header
        LoaderCmd13,   // loader, got 0x13 of a two-byte command
        ImageLenHigh,  // awaiting the image length after the image begin
        ImageLenLow,
        HeaderLow,     // got the high byte of a block header
        BlockData,     // collecting block bytes
    };

    Parse IdleState() const { return state_.inLoader ? Parse::LoaderIdle : Parse::Idle; }
    void ReceiveNormal(std::uint8_t byte, std::vector<SimReply>& out);
    void ReceiveLoader(std::uint8_t byte, std::vector<SimReply>& out);
    void Reply(ReplyKind kind, std::vector<std::uint8_t> bytes, std::vector<SimReply>& out,
               std::uint32_t delayMs = 0);
    void AnswerPoll(std::uint8_t code, std::vector<SimReply>& out);
    void LeaveLoader();

    Clock& clock_;
    SimLinkBox::Esc state_;
    Parse parse_ = Parse::Idle;
    std::vector<std::uint8_t> frame_;
    std::uint8_t high_ = 0;
    std::uint32_t blockRemaining_ = 0;
    bool loaderMuted_ = false;
    std::uint32_t lastByteMs_ = 0;
};

}  // namespace quorvex::sim
