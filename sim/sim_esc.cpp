/*
 * Plays an ESC one byte at a time: Receive drops a stale partial frame, then hands the byte to the
 * normal firmware's parser or to the loader's, as inLoader says. Both parsers share parse_, whose
 * idle value depends on inLoader. An update runs from the update request through image begin,
 * length and blocks to image close, which installs the new version and leaves the loader. Answers
 * go out through Reply, which holds them back while a silence fault is in force.
 */
#include "sim/sim_esc.h"

#include <algorithm>

#include <utility>

#include "base/frames.h"

namespace quorvex::sim {
namespace {

constexpr std::uint8_t kVersionReplyLead = 0xE2;    // ESC -> tool: byte 0 of the version reply
constexpr std::uint8_t kCommandPrefix = 0x13;       // tool -> loader: first byte of two-byte commands
constexpr std::uint8_t kMaxHeaderHigh = 0x02;       // tool -> loader: block headers are 0x0001..0x0200
constexpr std::size_t kMaxStoredImage = 1u << 17;   // image bytes kept, whatever the stream says

}  // namespace

std::vector<std::uint8_t> DefaultParamsFor(std::uint8_t kind) {
    switch (kind) {
    case ESC_AIR: return {0x00, 0x01, 0x00, 0x04, 0x03, 0x01, 0x01, 0x01, 0x01, 0x0C, 0x0C};
    case ESC_CAR: return {0x03, 0x02, 0x01, 0x04, 0x00, 0x02, 0x04, 0x01, 0x00, 0x02, 0x01};
    case ESC_CAR_TURBO:
        return {0x06, 0x02, 0x01, 0x04, 0x00, 0x02, 0x04, 0x01, 0x00, 0x02, 0x01, 0x04, 0x05, 0x04};
    case ESC_AIR_BEC:
        return {0x00, 0x01, 0x00, 0x04, 0x03, 0x01, 0x01, 0x01, 0x01, 0x0C, 0x0C, 0x00};
    case ESC_MULTI: return {0x03, 0x01, 0x01, 0x01, 0x19, 0xE4};
    default: return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    }
}

SimEsc::SimEsc(Clock& clock, const EscConfig& config) : clock_(clock) {
    state_.config = config;
    state_.params = DefaultParamsFor(config.kind);
    state_.inLoader = config.updateOnly;
    // Set before IdleState() reads it, so an update-only ESC starts in LoaderIdle.
    parse_ = IdleState();
    lastByteMs_ = clock_.NowMs();
}

// high_ may keep its old value: the states that read it are entered only after it was written
// anew.
void SimEsc::DropPartialFrame() {
    parse_ = IdleState();
    frame_.clear();
    blockRemaining_ = 0;
}

void SimEsc::Receive(std::uint8_t byte, std::vector<SimReply>& out) {
    const std::uint32_t now = clock_.NowMs();
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    // The gap is noticed only when the next byte comes, and that byte then starts afresh; after
    // exactly 500 ms it still continues the frame.
    if (parse_ != IdleState() && now - lastByteMs_ > kFrameGapMs) DropPartialFrame();
    lastByteMs_ = now;
    if (state_.inLoader) {
        ReceiveLoader(byte, out);
    } else {
        ReceiveNormal(byte, out);
    }
}

void SimEsc::ReceiveNormal(std::uint8_t byte, std::vector<SimReply>& out) {
    if (parse_ == Parse::ParamFrame) {
        frame_.push_back(byte);
        // The length counts lead and trailer, so a 13-byte frame carries 11 parameters. Before the
        // last position a byte equal to the trailer is plain data.
        if (frame_.size() < ParamFrameLengthFor(state_.config.kind)) return;
        if (byte == kParamTrailer) {
            state_.paramWrites.push_back(frame_);
            state_.params.assign(frame_.begin() + 1, frame_.end() - 1);
            // paramWrites keeps the frame as sent; only the stored set is capped. With a limit of
            // 3 on byte 2, a written 5 reads back as 3.
            for (const auto& [index, max] : storeLimits) {
                if (index >= state_.params.size()) continue;
                state_.params[index] = std::min(state_.params[index], max);
            }
        } else {
            ++state_.rejectedFrames;
        }
        frame_.clear();
        parse_ = Parse::Idle;
        return;
    }
    switch (byte) {
    case CMD_POLL:
        AnswerPoll(RSP_PRESENT, out);
        break;
    case CMD_GET_VERSION: {
        ++state_.versionQueries;
        // Sized first: GCC 12 misreads an insert after a two-byte initializer list.
        std::vector<std::uint8_t> reply(2 + state_.config.version.size());
        reply[0] = kVersionReplyLead;
        reply[1] = state_.config.kind;
        std::copy(state_.config.version.begin(), state_.config.version.end(), reply.begin() + 2);
        // Cuts or zero-pads this one reply; length 0 leaves it empty, and Reply then sends
        // nothing.
        if (nextVersionLength >= 0) reply.resize(static_cast<std::size_t>(nextVersionLength), 0x00);
        nextVersionLength = -1;
        Reply(ReplyKind::Version, std::move(reply), out);
        break;
    }
    case CMD_READ_PARAMS: {
        ++state_.paramReads;
        std::vector<std::uint8_t> reply = state_.params;
        if (paramLength >= 0) reply.resize(static_cast<std::size_t>(paramLength), 0x00);
        // Applied after paramLength, so the one-shot length wins. With 8 and then 12, bytes 8 to
        // 11 are zero even where the ESC stores values.
        if (nextParamLength >= 0) reply.resize(static_cast<std::size_t>(nextParamLength), 0x00);
        nextParamLength = -1;
        Reply(ReplyKind::Params, std::move(reply), out);
        break;
    }
    case CMD_UPDATE_REQUEST:
        ++state_.updateRequests;
        state_.inLoader = true;
        parse_ = Parse::LoaderIdle;
        Reply(ReplyKind::UpdateReady, {RSP_UPDATE_READY}, out, loaderStepDelayMs);
        break;
    case CMD_UPDATE_ABANDON:
        state_.abandoned = true;
        break;
    case kParamLead:
        // A kind without a parameter block takes no parameter frame.
        if (ParamFrameLengthFor(state_.config.kind) == 0) break;
        frame_.assign(1, byte);
        parse_ = Parse::ParamFrame;
        break;
    default:
        break;  // garbage is ignored
    }
}

void SimEsc::ReceiveLoader(std::uint8_t byte, std::vector<SimReply>& out) {
    switch (parse_) {
    case Parse::LoaderCmd13:
        // Idle before the byte is looked at, so the nested call below cannot land in this case
        // again.
        parse_ = Parse::LoaderIdle;
        if (byte == CMD_IMAGE_BEGIN[1]) {
            state_.image.clear();
            state_.announcedImageLength = 0;
            // Restarted with each image, so silentAfterBlocks counts the blocks of the current
            // one.
            state_.blocksAcked = 0;
            // From here abandoning the update leaves the ESC in its loader, as updateOnly stays
            // set until image close.
            if (state_.config.loaderUntilImageCompletes) EnterLoaderOnly();
            parse_ = Parse::ImageLenHigh;
            Reply(ReplyKind::Ack, {kAckFirst, kAckSecond}, out, loaderStepDelayMs);
        } else if (byte == CMD_IMAGE_END[1]) {
            Reply(ReplyKind::Ack, {kAckFirst, kAckSecond}, out, loaderStepDelayMs);
        } else if (byte == CMD_IMAGE_CLOSE[1]) {
            state_.updated = true;
            state_.config.version = state_.config.versionAfterUpdate;
            // Cleared before LeaveLoader, which copies it into inLoader.
            state_.config.updateOnly = false;
            if (state_.config.kindAfterUpdate != 0) state_.config.kind = state_.config.kindAfterUpdate;
            // A configured new kind resets the set too, since its length may differ; kind is
            // already replaced, so the defaults are the new one's.
            if (state_.config.updateResetsParams || state_.config.kindAfterUpdate != 0)
                state_.params = DefaultParamsFor(state_.config.kind);
            LeaveLoader();
        } else {
            ReceiveLoader(byte, out);  // not a command after all: take the byte afresh
        }
        return;
    case Parse::ImageLenHigh:
        high_ = byte;
        parse_ = Parse::ImageLenLow;
        return;
    case Parse::ImageLenLow:
        state_.announcedImageLength = static_cast<std::uint16_t>(high_ << 8 | byte);
        parse_ = Parse::LoaderIdle;
        return;
    case Parse::HeaderLow: {
        // 0x01 then 0x40 gives 320 bytes. Zero must not get through: BlockData decrements before
        // it tests, and the unsigned count would wrap.
        const std::uint32_t length = static_cast<std::uint32_t>(high_) << 8 | byte;
        if (length >= 1 && length <= kImageBlockSize) {
            blockRemaining_ = length;
            parse_ = Parse::BlockData;
        } else {
            parse_ = Parse::LoaderIdle;  // 0 or more than a block: not a header
        }
        return;
    }
    case Parse::BlockData:
        // Bytes past the cap are dropped but still counted, so the block ends in step.
        if (state_.image.size() < kMaxStoredImage) state_.image.push_back(byte);
        if (--blockRemaining_ > 0) return;
        parse_ = Parse::LoaderIdle;
        // Tested before the ack so that 0 silences even the first block. With 2, blocks one and
        // two are acknowledged, and the test after the ack mutes the rest.
        if (silentAfterBlocks >= 0 && state_.blocksAcked >= silentAfterBlocks) loaderMuted_ = true;
        if (!loaderMuted_ && !silent) ++state_.blocksAcked;
        Reply(ReplyKind::Ack, {kAckFirst, kAckSecond}, out);
        // Nothing more after the n-th ack, the image end included.
        if (silentAfterBlocks >= 0 && state_.blocksAcked >= silentAfterBlocks) loaderMuted_ = true;
        return;
    default:
        break;
    }
    // Awaiting a command or a block header.
    if (byte <= kMaxHeaderHigh) {
        high_ = byte;
        parse_ = Parse::HeaderLow;
    } else if (byte == kCommandPrefix) {
        parse_ = Parse::LoaderCmd13;
    } else if (byte == CMD_POLL) {
        AnswerPoll(RSP_UPDATE_ONLY, out);
    } else if (byte == CMD_UPDATE_REQUEST) {
        ++state_.updateRequests;
        // A repeated request is answered as on entry and keeps the image received so far.
        Reply(ReplyKind::UpdateReady, {RSP_UPDATE_READY}, out, loaderStepDelayMs);
    } else if (byte == CMD_UPDATE_ABANDON) {
        state_.abandoned = true;
        LeaveLoader();
    }
}

void SimEsc::EnterLoaderOnly() {
    state_.config.updateOnly = true;
    state_.inLoader = true;
    state_.params = DefaultParamsFor(state_.config.kind);
    if (parse_ == Parse::Idle) parse_ = Parse::LoaderIdle;
}

void SimEsc::LeaveLoader() {
    // An ESC without a valid application stays in its loader.
    state_.inLoader = state_.config.updateOnly;
    loaderMuted_ = false;
    // The fault lasts for one stay in the loader; it is lifted even when updateOnly keeps the ESC
    // there.
    silentAfterBlocks = -1;
    // Comes after inLoader is set, which decides the idle state it returns to.
    DropPartialFrame();
}

void SimEsc::AnswerPoll(std::uint8_t code, std::vector<SimReply>& out) {
    ++state_.polls;
    // With 2, two polls are counted but unanswered and the third gets its reply.
    if (silentPolls > 0) {
        --silentPolls;
        return;
    }
    Reply(ReplyKind::Present, {code}, out);
}

void SimEsc::Reply(ReplyKind kind, std::vector<std::uint8_t> bytes, std::vector<SimReply>& out,
                   std::uint32_t delayMs) {
    if (silent || bytes.empty()) return;
    // A muted loader withholds poll and update-request answers too, not just acks.
    if (state_.inLoader && loaderMuted_) return;
    out.push_back(SimReply{kind, std::move(bytes), delayMs});
}

}  // namespace quorvex::sim
