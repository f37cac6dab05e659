#include "protocol/esc_sequence.h"

#include <algorithm>
#include <utility>

#include "base/frames.h"

namespace quorvex {
namespace {

// 20 settle ticks of 30 ms, the 1,000 ms pause and the read-back, with room:
// past this the read-back is not coming (the engine would ask on forever),
// even from an ESC that answers every read with a reply of the wrong length.
constexpr std::uint32_t kReadBackLimitMs = 6000;

// The parameter bytes a write of set sends under gearingMax (lead and trailer dropped).
std::vector<std::uint8_t> BytesSent(const ParamSet& set, std::int32_t gearingMax) {
    FrameBuffer frame;
    EncodeParamSet(set, gearingMax, frame);
    if (frame.length < 2) return {};
    return std::vector<std::uint8_t>(frame.bytes.begin() + 1, frame.bytes.begin() + frame.length - 1);
}

}  // namespace

EscSequence::EscSequence(Session& session, Clock& clock) : session_(session), clock_(clock) {
    session_.Subscribe(*this);
}

EscSequence::~EscSequence() { session_.Unsubscribe(*this); }

void EscSequence::Start(std::uint8_t kind, Plan plan, bool withConnected) {
    kind_ = kind;
    plan_ = std::move(plan);
    twinOf_.reset();
    results_.clear();
    current_ = {};
    const EngineState& state = session_.State();
    if (!state.linkReady || !state.escConnected) {
        phase_ = Phase::AwaitEsc;
        return;
    }
    if (!withConnected) {
        phase_ = Phase::AwaitGone;
        return;
    }
    phase_ = Phase::AwaitEsc;
    // Its parameters may still be on their way: then ParamReplyRead brings them.
    if (state.paramsLoaded && !session_.LastParamReply().empty() &&
        state.exchangeStep == ExchangeStep::Polling)
        Meet(session_.LastParamSet());
}

void EscSequence::Stop() {
    phase_ = Phase::Off;
    plan_ = nullptr;
    twinOf_.reset();
}

int EscSequence::DoneCount() const {
    return static_cast<int>(std::count_if(results_.begin(), results_.end(), [](const EscResult& r) {
        return r.outcome == EscOutcome::Written || r.outcome == EscOutcome::AlreadySet;
    }));
}

const EscResult* EscSequence::FirstFailure() const {
    for (const EscResult& r : results_)
        if (!EscOutcomeOk(r.outcome)) return &r;
    return nullptr;
}

void EscSequence::Meet(const ParamSet& read) {
    if (twinOf_) {
        const EscResult last = *std::exchange(twinOf_, std::nullopt);
        if (Holds(last, read)) {
            phase_ = Phase::AwaitGone;
            if (sameEscListener_) sameEscListener_(last.number);
            return;
        }
    }
    current_ = {};
    current_.number = static_cast<int>(results_.size()) + 1;
    current_.kind = read.kind;
    current_.read = read;
    if (read.kind != kind_) {
        Finish(EscOutcome::OtherKind);
        return;
    }
    std::string reason;
    ParamSet toSend;
    if (!plan_ || !plan_(read, toSend, reason)) {
        Finish(EscOutcome::Unfit, reason);
        return;
    }
    // Nothing goes out to an ESC that holds the bytes already.
    if (BytesSent(toSend, session_.GearingMax()) == read.reply) {
        Finish(EscOutcome::AlreadySet);
        return;
    }
    toSend_ = std::move(toSend);
    phase_ = Phase::WriteDue;
}

void EscSequence::Pump() {
    if (phase_ == Phase::Writing &&
        (session_.ParamReadSilent() || clock_.NowMs() - writeStartMs_ >= kReadBackLimitMs)) {
        // The ESC went before its read-back: what answers the read now may be
        // the next ESC on the lead, which is read anew instead.
        session_.GiveUpReadBack();
        if (phase_ == Phase::Writing) Finish(EscOutcome::Silent, {}, {}, Phase::AwaitEsc);
        return;
    }
    if (phase_ != Phase::WriteDue) return;
    const CommandResult result = session_.SendParamSet(toSend_);
    if (result == CommandResult::Started) {
        phase_ = Phase::Writing;
        writeStartMs_ = clock_.NowMs();
        return;
    }
    if (result == CommandResult::Asked) {
        // The answer sends the set (ParamSetSent) or refuses it (CommandRefused).
        phase_ = Phase::Answering;
        return;
    }
    Refused(result);
}

void EscSequence::Refused(CommandResult result) {
    std::string reason = "The set could not be sent";
    if (result == CommandResult::NotNow)
        reason = session_.RefusalText(session_.LastRefusal().mode);
    else if (result == CommandResult::NoParamSet)
        reason = "The set does not hold a value for every parameter of this ESC.";
    else
        reason += ".";
    Finish(EscOutcome::Refused, reason);
}

void EscSequence::ConnectionChanged(bool linkReady, bool escConnected) {
    if (linkReady && escConnected) return;
    switch (phase_) {
    case Phase::Writing:
        Finish(linkReady ? EscOutcome::Silent : EscOutcome::LinkLost, {}, {}, Phase::AwaitEsc);
        return;
    case Phase::AwaitGone:
        // Behind a box pulled out nothing can be seen: the ESC read once it
        // is back may be the one just done.
        if (!linkReady && !results_.empty()) twinOf_ = results_.back();
        phase_ = Phase::AwaitEsc;
        return;
    case Phase::WriteDue:  // gone before anything went out: nothing to count
    case Phase::Answering:
        phase_ = Phase::AwaitEsc;
        return;
    case Phase::Off:
    case Phase::AwaitEsc:
        return;
    }
}

void EscSequence::ParamReplyRead(const ParamReply& read) {
    // The read-back of a write comes as a read too: WriteChecked follows it.
    if (phase_ == Phase::AwaitEsc) {
        Meet(read.set);
        return;
    }
    // A lead moved quicker than the ESC counts as gone shows in the read
    // after the silence, when it finds another set than the last ESC's.
    if (phase_ != Phase::AwaitGone || !read.afterSilence) return;
    if (!read.sameSet) {
        Meet(read.set);
        return;
    }
    if (sameEscListener_) sameEscListener_(results_.empty() ? 0 : results_.back().number);
}

bool EscSequence::Holds(const EscResult& last, const ParamSet& read) {
    const bool checked = last.outcome == EscOutcome::Written || last.outcome == EscOutcome::NotStored;
    const std::vector<std::uint8_t>& held = checked ? last.check.readBack : last.read.reply;
    return read.kind == last.read.kind && read.escVersion == last.read.escVersion && read.reply == held;
}

void EscSequence::ParamSetSent(const ParamSet& /*set*/) {
    if (phase_ != Phase::Answering) return;
    phase_ = Phase::Writing;
    writeStartMs_ = clock_.NowMs();
}

void EscSequence::CommandRefused(CommandResult reason) {
    if (phase_ == Phase::Answering) Refused(reason);
}

void EscSequence::WriteChecked(const WriteCheck& check) {
    if (phase_ != Phase::Writing) return;
    Finish(check.Differing().empty() ? EscOutcome::Written : EscOutcome::NotStored, {}, check);
}

void EscSequence::Finish(EscOutcome outcome, std::string reason, WriteCheck check, Phase next) {
    current_.outcome = outcome;
    current_.reason = std::move(reason);
    current_.check = std::move(check);
    results_.push_back(current_);
    phase_ = next;
    // Last: the listener may stop the sequence.
    if (listener_) listener_(results_.back());
}

}  // namespace quorvex
