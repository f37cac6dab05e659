#include "app/presenter/outcome_reporter.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "app/presenter/import_texts.h"
#include "app/presenter/kind_texts.h"
#include "app/presenter/status_field.h"
#include "app/presenter/window_presenter.h"
#include "panel/control_ids.h"
#include "params/param_codec.h"
#include "params/param_table.h"
#include "i18n/default_texts.h"

namespace quorvex {
namespace {

// The English texts of an older language file that lacks the keys.
constexpr DefaultText kFallbacks[] = {
    {"readDone", "The ESC's settings were read."},
    {"sendDone", "Settings sent; the ESC stored every value as sent."},
    {"restoreDefaultsDone", "Default settings written; the ESC stored every value."},
    {"writeMismatch", "The ESC did not store %1 of the values sent; the lists show what it stores."},
    {"exportDone", "Saved the settings to %1"},
    {"importDone", "Loaded %1: %2 values changed; press Send Setting to write them to the ESC."},
    {"importDone_one", "Loaded %1: %2 value changed; press Send Setting to write it to the ESC."},
    {"importNoChange", "Loaded %1: no value changed."},
    {"updateDone", "Firmware updated."},
    {"backupWhere", "The settings saved before the update are in:"},
    {"restoreDeclined", "The saved settings were not written back; they are in this file:"},
    {"updateDeclined", "The firmware update was not started; nothing was sent to the ESC."},
    {"languageShown", "Texts are now in English."},
    {"sendSpeedStoredAs", "Settings sent; the ESC stored every other value as sent. The speed %1 "
                          "is stored as %2, the nearest value it can hold."},
    {"speedStoredAs", "The speed %1 is stored as %2, the nearest value the ESC can hold."},
    {"imageUnreadable", "The image file cannot be read (it was moved, removed or is not a file); "
                        "nothing was sent to the ESC."},
    {"okey", "OK"},
    {"fieldProblem", "Error"},
    {"fieldNotStored", "%1 not stored"},
    {"otherKindRead", "This ESC is of another kind: %1, where the one before was %2. The panel now "
                      "shows its settings."},
};

}  // namespace

std::string FillText(std::string text, const std::vector<std::string>& values) {
    // One pass, so that a value holding "%2" (a file or set name) stays as it is.
    std::string out;
    std::vector<bool> used(values.size(), false);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool mark = text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9';
        const std::size_t n = mark ? static_cast<std::size_t>(text[i + 1] - '1') : values.size();
        if (n < values.size() && !used[n]) {
            out += values[n];
            used[n] = true;
            ++i;
        } else {
            out += text[i];
        }
    }
    for (std::size_t n = 0; n < values.size(); ++n)
        if (!used[n]) out += (out.empty() ? "" : " ") + values[n];  // a translation without the mark
    return out;
}

OutcomeReporter::OutcomeReporter(Session& session, const WindowPresenter& presenter,
                                 std::function<void(const std::string&)> show, ControlView* field,
                                 FieldFits fits)
    : session_(session), presenter_(presenter), show_(std::move(show)), field_(field), fits_(std::move(fits)) {
    session_.Subscribe(*this);
}

OutcomeReporter::~OutcomeReporter() { session_.Unsubscribe(*this); }

std::string OutcomeReporter::OutcomeText(const char* key) const {
    return OrDefault(session_.LanguageText(key), key, kFallbacks);
}

std::string OutcomeReporter::OutcomeText(const char* key, long long count) const {
    std::string text = session_.Texts().CountText(key, count);
    if (!text.empty()) return text;
    // A file without the key gets the English default of the count's variant.
    const std::string variant = DefaultOf(CountKey(key, count), kFallbacks);
    return variant.empty() ? OutcomeText(key) : variant;
}

void OutcomeReporter::Show(std::string text, OutcomeBrief brief) {
    Show(std::move(text), BriefText(brief));
}

void OutcomeReporter::Show(std::string text, std::string brief) {
    // Message boxes break their lines; the status line is one paragraph.
    std::replace(text.begin(), text.end(), '\n', ' ');
    text_ = std::move(text);
    brief_ = std::move(brief);
    if (show_) show_(text_);
    ShowInField();
}

void OutcomeReporter::ShowInField() {
    if (field_ != nullptr) field_->SetText(ids::kStatusField, StatusFieldText(text_, brief_, fits_));
}

std::string OutcomeReporter::BriefText(OutcomeBrief brief) const {
    switch (brief) {
    case OutcomeBrief::Done:
        return OutcomeText("okey");
    case OutcomeBrief::Problem:
        return OutcomeText("fieldProblem");
    case OutcomeBrief::None:
        break;
    }
    return {};
}

void OutcomeReporter::ShowOutcome(const std::string& text, const std::string& brief) {
    replyShown_ = false;
    Show(text, brief);
}

void OutcomeReporter::LinkSituationChanged(const LinkReport& report) {
    // The lamps alone do not say what is wrong, nor what to do about it.
    // A failed update's message already named this, with the backup's path.
    if (std::exchange(toldByUpdate_, LinkSituation::Unknown) == report.situation) return;
    const std::string text = session_.LinkStateText();
    if (text.empty()) return;  // what follows (a read) says how it went
    replyShown_ = false;
    afterUpdate_.clear();
    Show(text, OutcomeBrief::Problem);
}

void OutcomeReporter::StatusChanged(const std::string& text) {
    if (text.empty() || text == " ") {  // the bar took the field's place, or will give it back
        ShowInField();
        return;
    }
    // "OK" follows a reply put on the panel, and also the pause before a
    // write's read-back: only the first says something happened.
    if (text == session_.LanguageText("okey")) {
        if (!replyShown_) {
            ShowInField();  // the line keeps what it holds, and the field with it
            return;
        }
        replyShown_ = false;
        std::string read = OutcomeText("readDone");
        if (!afterUpdate_.empty()) read = afterUpdate_ + " " + read;
        afterUpdate_.clear();
        if (!kindNote_.empty()) read += " " + kindNote_;  // kept for the words that may follow
        Show(read, OutcomeBrief::Done);
        return;
    }
    replyShown_ = false;
    Show(WithKindNote(text), BriefOf(text));
}

void OutcomeReporter::CommandRefused(CommandResult reason) {
    // The session refuses an image it cannot read without a message box: the
    // file was there when it was chosen.
    if (reason == CommandResult::ImageUnreadable) {
        replyShown_ = false;
        Show(OutcomeText("imageUnreadable"), OutcomeBrief::Problem);
    }
}

void OutcomeReporter::MessageShown(const std::string& text) { Show(WithKindNote(text), BriefOf(text)); }

OutcomeBrief OutcomeReporter::BriefOf(const std::string& text) const {
    auto starts = [&text](const std::string& start) { return !start.empty() && text.compare(0, start.size(), start) == 0; };
    // Words that say what is wrong with the link are a problem however they came.
    if (starts(session_.LinkStateText())) return OutcomeBrief::Problem;
    // An update that kept the ESC's settings went as asked.
    if (starts(session_.MessageText("backupSaved"))) return OutcomeBrief::Done;
    return OutcomeBrief::None;
}

std::string OutcomeReporter::WithKindNote(const std::string& text) {
    // Words that follow the read's own and say the ESC changed (another
    // one after a silence, another kind after an update) carry the kind too.
    const std::string note = std::exchange(kindNote_, std::string());
    if (note.empty()) return text;
    const std::string kept = session_.MessageText("backupKept");
    const bool saysChanged = text == session_.MessageText("escChanged") ||
                             (!kept.empty() && text.compare(0, kept.size(), kept) == 0);
    return saysChanged ? text + " " + note : text;
}

void OutcomeReporter::QuestionAnswered(Question question, bool yes) {
    if (yes) return;  // what follows says how it went
    if (question == Question::RestoreSettings && !session_.LastBackupPath().empty()) {
        Show(OutcomeText("restoreDeclined") + " " + session_.LastBackupPath(), OutcomeBrief::None);
    } else if (question == Question::UpdateWithoutBackup) {
        Show(OutcomeText("updateDeclined"), OutcomeBrief::None);
    }
}

void OutcomeReporter::ParamReplyRead(const ParamReply& read) {
    if (read.sameSet) return;  // nothing new is shown, and no "OK" follows
    // A swap or an update that brings another kind reshapes the panel: the
    // read's outcome says which kind the panel now shows.
    const std::uint8_t kind = read.set.kind;
    kindNote_.clear();
    if (kindRead_ != 0 && kind != kindRead_)
        kindNote_ = FillText(OutcomeText("otherKindRead"),
                             {KindText(session_.Texts(), kind), KindText(session_.Texts(), kindRead_)});
    kindRead_ = kind;
    replyShown_ = !quietRead_;
    quietRead_ = false;
}

void OutcomeReporter::ParamSetSent(const ParamSet& set) {
    typedSpeed_.reset();
    sentKind_ = set.kind;
    for (const ParamValue& v : set.values)
        if (v.spec->form == ParamForm::Speed && !ShowsItsBytes(v, set.kind, set.gearingMax))
            typedSpeed_ = FieldValue(v.spec->id, v.text);
}

void OutcomeReporter::WriteChecked(const WriteCheck& check) {
    std::optional<std::int32_t> typed = std::exchange(typedSpeed_, std::nullopt);
    if (check.restore) return;  // the settings restore says its own outcome
    // The defaults carry no speed of the user's: one typed for a set whose
    // read-back never came says nothing of them.
    if (check.command == WriteCommand::RestoreDefaults) typed.reset();
    // The ratio holds only some speeds: a typed one in between is stored as
    // the nearest below, which the read-back shows.
    std::optional<std::int32_t> stored;
    const ParamSpec* speed = typed ? FindParam(sentKind_, ParamId::Speed) : nullptr;
    if (speed != nullptr && check.readBack.size() >= static_cast<std::size_t>(speed->replyByte + 2)) {
        const auto at = check.readBack.begin() + speed->replyByte;
        stored = DecodeParamBytes(sentKind_, ParamId::Speed, std::vector<std::uint8_t>(at, at + 2),
                                  session_.GearingMax());
    }
    const bool storedAsOther = stored && *stored != *typed;
    const std::vector<std::string> speedValues =
        storedAsOther ? std::vector<std::string>{std::to_string(*typed), std::to_string(*stored)}
                      : std::vector<std::string>{};
    const std::size_t differing = check.Differing().size();
    if (differing > 0) {
        const auto count = static_cast<long long>(differing);
        std::string text = FillText(OutcomeText("writeMismatch", count), {std::to_string(differing)});
        if (storedAsOther) text += " " + FillText(OutcomeText("speedStoredAs"), speedValues);
        // Not "OK": that would say the write went as sent.
        Show(text, FillText(OutcomeText("fieldNotStored", count), {std::to_string(differing)}));
    } else if (storedAsOther) {
        Show(FillText(OutcomeText("sendSpeedStoredAs"), speedValues), OutcomeBrief::None);
    } else {
        Show(OutcomeText(check.command == WriteCommand::RestoreDefaults ? "restoreDefaultsDone" : "sendDone"),
             OutcomeBrief::Done);
    }
}

void OutcomeReporter::UpdateFinished(UpdateOutcome outcome) {
    if (outcome == UpdateOutcome::EscSilent) toldByUpdate_ = LinkSituation::EscSilent;
    if (outcome == UpdateOutcome::LinkLost) toldByUpdate_ = LinkSituation::NoBox;
    if (outcome != UpdateOutcome::Done) return;  // failures come with their message
    std::string text = OutcomeText("updateDone");
    if (!session_.LastBackupPath().empty())
        text += " " + OutcomeText("backupWhere") + " " + session_.LastBackupPath();
    Show(text, OutcomeBrief::Done);
    // The read that follows keeps this in front of its own outcome.
    afterUpdate_ = text;
}

void OutcomeReporter::ParamFileSaved(const std::string& path) {
    Show(FillText(OutcomeText("exportDone"), {path}), OutcomeBrief::Done);
}

void OutcomeReporter::ParamFileLoaded(const std::string& path) {
    const int changed = presenter_.LastImportChanges();
    if (!presenter_.LastImportEmptied().empty()) {
        Show(EmptiedListsText(session_.Texts(), path, presenter_.LastImportEmptied()), OutcomeBrief::Problem);
    } else if (changed == 0) {
        Show(FillText(OutcomeText("importNoChange"), {path}), OutcomeBrief::Done);
    } else {
        Show(FillText(OutcomeText("importDone", changed), {path, std::to_string(changed)}), OutcomeBrief::Done);
    }
}

void OutcomeReporter::LanguageChanged(std::uint8_t langFlag, const PanelShape& /*shape*/) {
    chinese_ = langFlag == 1;
    if (!languageShown_) {  // the start's pass
        languageShown_ = true;
        return;
    }
    // The switch rereads the ESC to refill the lists; that read is no outcome.
    const SessionMode mode = session_.Mode();
    quietRead_ = mode == SessionMode::Ready || mode == SessionMode::Reading;
    replyShown_ = false;
    // What is wrong with the link is said again in the new language.
    const std::string wrong = session_.LinkStateText();
    if (wrong.empty()) {
        Show(OutcomeText("languageShown"), OutcomeBrief::Done);
    } else {
        Show(wrong, OutcomeBrief::Problem);
    }
}

}  // namespace quorvex
