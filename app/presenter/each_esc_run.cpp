/*
 * Writes the parameter set on show to one ESC after another and words what came of each. Turn
 * takes the set's reply bytes from the view and starts the sequence with a callback that builds
 * what to send from them. The sequence reports its results to Told, which adds a sentence to
 * escLines_ and hands the list with the count to the outcome sink. CountText reads the sequence
 * itself, so it keeps no tally of its own.
 */
#include "app/presenter/each_esc_run.h"

#include <utility>

#include "app/presenter/esc_results_text.h"
#include "app/presenter/named_set_texts.h"
#include "app/presenter/outcome_reporter.h"
#include "app/presenter/shown_set.h"
#include "panel/control_ids.h"
#include "protocol/session.h"

namespace quorvex {

EachEscRun::EachEscRun(Session& session, Clock& clock, ControlView& view, Prompts& prompts, OutcomeSink outcome)
    : session_(session), view_(view), prompts_(prompts), outcome_(std::move(outcome)), sequence_(session, clock) {
    // Both listeners capture this, so the object has to stay at the address where it was built.
    sequence_.SetListener([this](const EscResult& r) { Told(r); });
    sequence_.SetSameEscListener([this](int) {
        if (outcome_) outcome_(Text("setSameEsc"), {});
    });
}

std::string EachEscRun::Text(const char* key) const { return NamedSetText(session_.Texts(), key); }

bool EachEscRun::Turn(bool on) {
    if (!on) {
        sequence_.Stop();
        if (changed_) changed_();
        return false;
    }
    ParamSet set;
    if (!ShownParamSet(session_, view_, set)) {
        const std::string why = Text("setNoParams");
        if (outcome_) outcome_(why, {});
        prompts_.Tell(why, MessageIcon::Exclamation);
        return false;
    }
    // A copy goes into the callback, so later edits in the panel do not alter what the run writes.
    const std::vector<std::uint8_t> target = set.reply;
    // Emptied before the start, so that sentences of an earlier run do not mix with the new
    // results.
    escLines_.clear();
    sequence_.Start(set.kind,
                    [this, target](const ParamSet& read, ParamSet& toSend, std::string&) {
                        // Decoded anew at each call, with the kind just read and the gearing limit
                        // the session has then.
                        toSend = DecodeParamSet(session_.Texts(), read.kind, target, session_.GearingMax());
                        return true;
                    },
                    false, WriteCommand::SendSetting);
    if (changed_) changed_();
    return true;
}

std::string EachEscRun::CountText() const {
    // A running sequence with no results yet still gives a text, with a count of 0.
    if (!sequence_.Running() && sequence_.Results().empty()) return {};
    const int done = sequence_.DoneCount();
    std::string text = FillText(NamedSetCountText(session_.Texts(), "setCount", done), {std::to_string(done)});
    if (const EscResult* failure = sequence_.FirstFailure())
        text += ", " + FillText(Text("setFailed"), {std::to_string(failure->number)});
    return text;
}

void EachEscRun::Told(const EscResult& r) {
    const std::string number = std::to_string(r.number);
    std::string line;
    switch (r.outcome) {
    case EscOutcome::Written: line = FillText(Text("setWritten"), {number}); break;
    case EscOutcome::AlreadySet: line = FillText(Text("setAlready"), {number}); break;
    case EscOutcome::OtherKind: line = FillText(Text("setUntouched"), {number, std::to_string(r.kind)}); break;
    default: line = FillText(Text("setFailed"), {number}); break;
    }
    if (changed_) changed_();
    escLines_.push_back(line);
    // Taken once, so the sentence list and the separate count cannot differ.
    const std::string count = CountText();
    // The field's room may hold the count.
    if (outcome_) outcome_(EscResultsText(escLines_, count), count);
}

}  // namespace quorvex
