// The whole text of how the last command ended, for the window's status
// line: what was read, sent, written, saved, loaded or updated and where,
// or why nothing was.  It keeps the last outcome until the next one, so a
// refusal or a backup's path stays readable, and gives the small status
// field what fits of the same outcome (StatusFieldText).  Written against
// the session's events only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/presenter/status_field.h"
#include "panel/control_view.h"
#include "protocol/command_table.h"
#include "protocol/session.h"
#include "protocol/session_events.h"

namespace quorvex {

class WindowPresenter;

class OutcomeReporter final : public SessionEvents {
public:
    // Subscribes to session (after presenter, whose import count it reads);
    // show receives each new outcome.  session and presenter must outlive it.
    // field, when given, is where the status field is written: every outcome
    // the line shows, whole where fits says it fits, else its short form or
    // nothing, so the two never disagree.
    OutcomeReporter(Session& session, const WindowPresenter& presenter,
                    std::function<void(const std::string&)> show, ControlView* field = nullptr,
                    FieldFits fits = {});
    ~OutcomeReporter() override;
    OutcomeReporter(const OutcomeReporter&) = delete;
    OutcomeReporter& operator=(const OutcomeReporter&) = delete;

    // Shows text from the window's own rules (a speed the ESC would store as
    // another value) in the line and the field; "" shows nothing.
    void Note(const std::string& text) {
        if (!text.empty()) ShowOutcome(text);
    }
    // The last outcome shown ("" before the first).
    const std::string& Text() const { return text_; }

    // Whether the window shows its Chinese texts.
    bool Chinese() const { return chinese_; }
    // The key's text in the window's language, else its English default.
    std::string OutcomeText(const char* key) const;
    // The same for a count of things: the key's variant for one where the
    // language has it (LanguageFile::CountText).
    std::string OutcomeText(const char* key, long long count) const;

    // An outcome of a command the window carries out beyond the session's
    // (the named sets): the line shows it, the status field it or brief.
    void ShowOutcome(const std::string& text, const std::string& brief = {});
    // The status field's text now ("" where nothing fits).
    std::string FieldText() const { return StatusFieldText(text_, brief_, fits_); }

    // SessionEvents.
    void LinkSituationChanged(const LinkReport& report) override;
    void StatusChanged(const std::string& text) override;
    void CommandRefused(CommandResult reason) override;
    void MessageShown(const std::string& text) override;
    void QuestionAnswered(Question question, bool yes) override;
    void ParamReplyRead(const ParamReply& read) override;
    void WriteChecked(const WriteCheck& check) override;
    void ParamSetSent(const ParamSet& set) override;
    void UpdateFinished(UpdateOutcome outcome) override;
    void ParamFileSaved(const std::string& path) override;
    void ParamFileLoaded(const std::string& path) override;
    void LanguageChanged(std::uint8_t langFlag, const PanelShape& shape) override;

private:
    // Shows text in the line and what fits of it, or of its brief, in the field.
    void Show(std::string text, OutcomeBrief brief);
    void Show(std::string text, std::string brief);
    void ShowInField();
    std::string BriefText(OutcomeBrief brief) const;
    // The short form of words the session gave (a status, a message).
    OutcomeBrief BriefOf(const std::string& text) const;
    // text with the note of another kind read when text says the ESC changed.
    std::string WithKindNote(const std::string& text);

    Session& session_;
    const WindowPresenter& presenter_;
    std::function<void(const std::string&)> show_;
    ControlView* field_;
    FieldFits fits_;
    std::string text_;
    std::string brief_;  // the short form of text_, "" for none
    bool replyShown_ = false;     // a reply was put on the panel; its "OK" stands for a read
    bool quietRead_ = false;      // the next reply refills the lists after a language switch
    bool chinese_ = false;
    bool languageShown_ = false;  // the first language pass is the start, not a switch
    std::string afterUpdate_;     // an update's outcome, kept in front of the read after it
    // The speed typed for the last set sent (none when it went out as read).
    std::optional<std::int32_t> typedSpeed_;
    std::uint8_t sentKind_ = 0;
    // The situation a failed update's message named: the next change, if it
    // is that one, is not said over the message.
    LinkSituation toldByUpdate_ = LinkSituation::Unknown;
    std::uint8_t kindRead_ = 0;  // the kind of the last reply put on the panel, 0 before one
    std::string kindNote_;       // an ESC of another kind than the one before, for the read's outcome
};

// text with "%1", "%2", ... replaced by values in order.
std::string FillText(std::string text, const std::vector<std::string>& values);

}  // namespace quorvex
