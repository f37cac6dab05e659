/*
 * Paints the session's events onto the view and reads the view back when a command needs its
 * contents. ParamReplyRead shows a set and records it in panelRead_; SendSetting and
 * HasUnsentChanges later measure the panel against that record, and ParamListsEmptied clears it. A
 * language switch can span two events: LanguageChanged refills the lists, puts the shown values
 * back and may set keepOnNextReply_, which the next ParamReplyRead consumes. The progress events
 * swap the status field and the bar, with barShown_ telling which is up.
 */
#include "app/presenter/window_presenter.h"

#include <cstdio>

#include "app/presenter/command_texts.h"
#include "app/presenter/menu_mnemonics.h"
#include "app/presenter/outcome_reporter.h"
#include "base/frames.h"
#include "files/param_file.h"
#include "files/param_set.h"
#include "i18n/language_file.h"
#include "panel/control_ids.h"
#include "panel/language_file_panel.h"
#include "panel/panel_layout.h"
#include "panel/param_codec_panel.h"
#include "panel/param_controls.h"
#include "panel/param_file_panel.h"
#include "panel/param_set_panel.h"
#include "params/param_table.h"

namespace quorvex {
namespace {

struct MenuCaption {
    int top;   // top-level entry
    int item;  // position in its drop-down menu, -1 for the top-level entry itself
    const char* key;
    char accessKey;  // unique among the entries beside it
};

// In the order they are applied.  File's Exit takes X (command_texts.cpp).
constexpr MenuCaption kMenuCaptions[] = {
    {0, -1, "file", 'F'},      {1, -1, "operation", 'O'}, {2, -1, "help", 'H'},
    {0, 0, "exportData", 'E'}, {0, 1, "importData", 'I'}, {0, 2, "english", 'N'},
    {0, 3, "chinese", 'C'},    {1, 0, "restore", 'R'},    {2, 0, "help", 'H'},
    {2, 1, "about", 'A'},
};

struct ControlCaption {
    int id;
    const char* key;
};

constexpr ControlCaption kControlCaptions[] = {
    {ids::kReadButton, "readsetting"},     {ids::kSendButton, "sendsetting"},
    {ids::kUpdateButton, "escupdate"},     {ids::kLinkUpdateButton, "procarupdate"},
    {ids::kStatusGroup, "linkstatus"},     {ids::kUsbLampLabel, "usbstatus"},
    {ids::kEscLampLabel, "escstatus"},     {ids::kVersionGroup, "softwarever"},
    {ids::kEscVersionLabel, "escver"},     {ids::kLinkVersionLabel, "prousbver"},
    {ids::kCommandGroup, "controlCmd"},    {ids::kAdvancedGroup, "advancedPara"},
};

constexpr std::uint8_t kChineseFlag = 1;

}  // namespace

WindowPresenter::WindowPresenter(Session& session, ControlView& view) : session_(session), view_(view) {
    session_.Subscribe(*this);
}

WindowPresenter::~WindowPresenter() { session_.Unsubscribe(*this); }

CommandResult WindowPresenter::SendSetting() {
    const std::uint8_t kind = session_.State().kind;
    const std::int32_t max = session_.GearingMax();
    // A value in a control the panel does not offer was never the user's to
    // check: the panel is of another kind than the ESC's.
    for (const ParamSpec& spec : ParamTable(kind)) {
        if (session_.Mode() != SessionMode::Ready) break;  // the session says why
        // One hidden or greyed control refuses the whole set, because the frame carries all
        // parameters of the kind together.
        if (!view_.IsVisible(ControlOf(spec.id)) || !view_.IsEnabled(ControlOf(spec.id)))
            return session_.RefuseCommand(CommandResult::NoParamSet, session_.MessageText("panelNotShown"));
    }
    // The session sends a value that still shows its bytes as those bytes,
    // any other through the codec.
    return session_.SendParamSet(ReadParamSet(view_, kind, panelRead_.reply, max));
}

void WindowPresenter::ExportData() { session_.ExportData(CollectParamFile(view_)); }

bool WindowPresenter::ExportParamsTo(const std::string& path, std::string& error) {
    return session_.ExportParamsTo(path, CollectParamFile(view_), error);
}

void WindowPresenter::SpinClick(int spinId, int direction) {
    // The calculator moves first, so that the Max() handed to the session below is already the new
    // one.
    gearing_.SpinClick(view_, spinId, direction);
    session_.SetGearingMax(gearing_.Max());
}

std::string WindowPresenter::SpeedStoredAsText() const {
    if (!view_.IsVisible(ids::kSpeedField) || FindParam(session_.State().kind, ParamId::Speed) == nullptr)
        return {};
    const std::optional<std::int32_t> typed = FieldValue(ParamId::Speed, view_.Text(ids::kSpeedField));
    const std::int32_t max = session_.GearingMax();
    // Leaves StoredSpeed with values from 0 to max; both ends are included.
    if (!typed || *typed < 0 || *typed > max) return {};
    const std::int32_t stored = StoredSpeed(*typed, max);
    if (stored == *typed) return {};
    std::string text = session_.LanguageText("speedWillStoreAs");
    if (text.empty()) text = "The speed %1 will be stored as %2, the nearest value the ESC can hold.";
    return FillText(text, {std::to_string(*typed), std::to_string(stored)});
}

void WindowPresenter::StatusChanged(const std::string& text) { view_.SetText(ids::kStatusField, text); }

void WindowPresenter::LinkVersionRead(const std::string& text) { view_.SetText(ids::kLinkVersionField, text); }

void WindowPresenter::EscVersionRead(const std::string& text) { view_.SetText(ids::kEscVersionField, text); }

// Encodes the panel as a send would and compares the result with the reply last read, so a value
// changed and then changed back does not count as unsent. Without a recorded reply there is
// nothing to compare with and the answer is false.
bool WindowPresenter::HasUnsentChanges() const {
    const std::uint8_t kind = panelRead_.kind;
    if (panelRead_.reply.empty() || ParamFrameLengthFor(kind) == 0) return false;
    FrameBuffer frame;
    EncodePanel(kind, view_, session_.GearingMax(), frame, panelRead_);
    // Keeps the range below valid: it drops the first and the last byte, so a frame of 10 gives
    // bytes 1 to 8, while a length of 0 or 1 would put its end before its start.
    if (frame.length < 2) return false;
    const std::vector<std::uint8_t> bytes(frame.bytes.begin() + 1, frame.bytes.begin() + frame.length - 1);
    return bytes != panelRead_.reply;
}

std::string WindowPresenter::CloseQuestion() const {
    return HasUnsentChanges() ? session_.MessageText("closeUnsentAsk") : std::string();
}

std::string WindowPresenter::LanguageQuestion(std::uint8_t lang) const {
    if (!HasUnsentChanges()) return {};
    // A local copy takes the new flag, so the session's own texts keep their language while the
    // question is worked out.
    LanguageFile other = session_.Texts();
    other.SetLangFlag(lang);
    const std::uint8_t kind = panelRead_.kind;
    const std::vector<ParamRowText> rows = ParamRowTexts(other, kind, session_.State().paramReplyLength);
    const ParamValues values = PanelValues(kind, view_);
    const std::vector<bool> unchanged = UnchangedSinceRead(kind, values, session_.GearingMax(), panelRead_);
    const std::vector<ParamSpec>& params = ParamTable(kind);
    std::string lost;
    for (std::size_t i = 0; i < params.size() && i < values.size(); ++i) {
        // Free-form fields hold their text in any language, and a list still as read is not a
        // change of the user's; neither can be lost here.
        if (params[i].form != ParamForm::List || !values[i] || unchanged[i]) continue;
        for (const ParamRowText& row : rows) {
            // Positions count from 0: position 4 survives in a list of five items but is lost in a
            // list of four.
            if (row.row != params[i].id || *values[i] < static_cast<int>(row.items.size())) continue;
            std::string label = view_.Text(CaptionOf(params[i].row));
            if (label.empty()) label = params[i].name;
            lost += (lost.empty() ? "" : ", ") + label;
        }
    }
    if (lost.empty()) return {};
    return FillText(session_.MessageText("languageLosesAsk"), {lost});
}

WindowPresenter::PanelValuesShown WindowPresenter::CaptureShown() const {
    PanelValuesShown shown;
    for (const ParamList& list : ParamLists())
        shown.lists.emplace_back(ControlOf(list.id), view_.ListSelection(ControlOf(list.id)));
    for (ParamId field : {ParamId::Speed, ParamId::LowEnd, ParamId::HighEnd})
        shown.fields.emplace_back(ControlOf(field), view_.Text(ControlOf(field)));
    return shown;
}

void WindowPresenter::RestoreShown(const PanelValuesShown& shown) {
    for (const auto& [list, position] : shown.lists)
        if (position >= 0 && position < view_.ListCount(list)) view_.ListSelect(list, position);
    for (const auto& [field, text] : shown.fields) view_.SetText(field, text);
}

void WindowPresenter::LanguageChanged(std::uint8_t langFlag, const PanelShape& shape) {
    // Must precede FillParamTexts, which refills the lists and would take the user's selections
    // with it.
    const PanelValuesShown shown = CaptureShown();
    const LanguageFile& texts = session_.Texts();
    // Emptied first so that the re-layout never shows a stale caption.
    view_.SetText(ids::kAdvancedGroup, "");
    view_.SetText(ids::kCommandGroup, "");
    view_.SetText(ids::kStatusGroup, "");

    LayoutPass(view_, shape.escConnected, shape.kind, recordedBottom_);
    view_.ApplyTextFont(langFlag);

    for (const MenuCaption& caption : kMenuCaptions) {
        view_.SetMenuCaption(caption.top, caption.item, WithMnemonic(texts.Text(caption.key), caption.accessKey));
    }
    ApplyCommandTexts(texts, view_);
    // Any flag other than 1 checks English, so exactly one of the two entries is checked.
    view_.SetMenuChecked(ids::kCmdChinese, langFlag == kChineseFlag);
    view_.SetMenuChecked(ids::kCmdEnglish, langFlag != kChineseFlag);

    for (const ControlCaption& caption : kControlCaptions) {
        view_.SetText(caption.id, texts.Text(caption.key));
    }
    view_.SetWindowTitle(texts.Text("ProName"));

    FillParamTexts(texts, view_, shape.kind, shape.replyLength);
    if (!languageShown_) {  // the start's pass: nothing shown yet
        languageShown_ = true;
        // Leaves before RestoreShown, as what was captured on this pass is not a user's input, and
        // leaves keepOnNextReply_ unset so that the first reply is painted as read.
        return;
    }
    // Each list keeps its position across the refill, so unsent values stay.
    RestoreShown(shown);
    const SessionMode mode = session_.Mode();
    // Without a recorded set there is nothing to compare the next reply with, and outside Ready
    // and Reading the next reply is shown as it comes.
    keepOnNextReply_ = !panelRead_.reply.empty() && (mode == SessionMode::Ready || mode == SessionMode::Reading);
}

void WindowPresenter::GearingReset(std::int32_t /*max*/) { gearing_.Init(view_); }

void WindowPresenter::ParamReplyRead(const ParamReply& read) {
    // The refill after a language switch that finds the same set keeps
    // what the panel showed, unsent changes included.  Every accepted reply
    // ends the wait for that refill, also one that leaves the panel alone.
    const ParamSet& set = read.set;
    // Kind and bytes must both match; if the ESC now holds another set, its values replace the
    // panel's, unsent changes included.
    const bool keep = keepOnNextReply_ && set.kind == panelRead_.kind && set.reply == panelRead_.reply;
    keepOnNextReply_ = false;
    // The panel and panelRead_ both stay as they were, so unsent changes are still measured
    // against the earlier record.
    if (read.sameSet) return;
    const PanelShape& shape = read.shape;
    const PanelValuesShown shown = keep ? CaptureShown() : PanelValuesShown{};
    // Every kind's panel as a first read gives it, whatever kind came before.
    ShapePanelForKind(view_, shape.kind);
    FillParamTexts(session_.Texts(), view_, shape.kind, shape.replyLength);
    LayoutPass(view_, shape.escConnected, shape.kind, recordedBottom_);
    ShowParamSet(set, view_);
    // Recorded between ShowParamSet and RestoreShown: the record then holds the ESC's own values,
    // and changes put back afterwards still count as unsent. Recording after the restore would
    // pass them off as read.
    panelRead_ = RecordPanelRead(set.kind, set.reply, view_, set.gearingMax);
    if (keep) RestoreShown(shown);
}

void WindowPresenter::ParamPanelEnabled(bool enabled) {
    if (enabled) {
        EnableParamPanel(view_);
    } else {
        DisableParamPanel(view_);
    }
}

void WindowPresenter::ParamListsEmptied(std::uint8_t kind) {
    // With the reply empty, HasUnsentChanges is false, so closing or switching language asks
    // nothing about the emptied lists.
    panelRead_ = {};  // nothing on the panel is as read any more
    keepOnNextReply_ = false;
    EmptyParamLists(view_, kind);
}

// Repaints the controls without touching panelRead_, which changes when a reply is shown or the
// lists are emptied.
void WindowPresenter::ParamSetSent(const ParamSet& set) { ShowParamSet(set, view_); }

void WindowPresenter::ParamFileImported(const ParamFile& file, const PanelShape& shape) {
    const std::vector<FilePosition> applied = AppliedPositions(file, shape.kind, shape.replyLength);
    std::vector<int> before;
    // Taken before ApplyParamFile moves the selections; before[i] belongs to applied[i], and the
    // count below relies on that pairing.
    for (const FilePosition& p : applied) before.push_back(view_.ListSelection(ControlOf(p.list)));
    ApplyParamFile(file, view_, shape.kind, shape.replyLength);
    importChanges_ = 0;
    // Counts real moves only: a list at 2 that the file sets to 2 adds nothing, one that goes from
    // 2 to 5 adds one. panelRead_ is left alone, so imported values that differ from the last read
    // count as unsent.
    for (std::size_t i = 0; i < applied.size(); ++i)
        if (view_.ListSelection(ControlOf(applied[i].list)) != before[i]) ++importChanges_;
    importEmptied_.clear();
    const auto items = [this](ParamId list) { return view_.ListCount(ControlOf(list)); };
    for (const EmptiedList& e : ListsLeftEmpty(applied, items)) {
        // The kind's own row, else the row any kind shows the list in (a
        // file loaded while no kind is known yet).
        const ParamSpec* spec = FindParam(shape.kind, e.list);
        // Runs only while no row is found, and stops at the first kind that has the list.
        for (std::uint8_t k = ESC_AIR; spec == nullptr && k <= ESC_MULTI; ++k) spec = FindParam(k, e.list);
        std::string caption = spec != nullptr ? view_.Text(CaptionOf(spec->row)) : std::string();
        while (!caption.empty() && (caption.back() == ':' || caption.back() == ' ')) caption.pop_back();
        // A blank caption falls back to the parameter's name, and a list that no kind has is shown
        // as "?".
        if (caption.empty()) caption = spec != nullptr ? spec->name : "?";
        importEmptied_.push_back({caption, e.position, e.items});
    }
}

void WindowPresenter::ProgressShown(std::int32_t sent, std::int32_t total) {
    // Both calculations below divide by total, so zero must not get past here.
    if (total <= 0) return;
    if (!barShown_) {
        // The bar takes the status line's place.
        view_.SetText(ids::kStatusField, " ");
        view_.SetVisible(ids::kStatusField, false);
        view_.SetVisible(ids::kProgressBar, true);
        // Measured once each time the bar appears; later steps scale this width.
        barWidth_ = view_.ControlRect(ids::kProgressBar).Width();
        barShown_ = true;
    }
    // The cast cuts the fraction off: width 200 with 1 of 3 sent fills 66.
    view_.SetProgressFill(ids::kProgressBar, static_cast<int>(barWidth_ * static_cast<double>(sent) / total));
    char text[16];
    // Widened to 64 bits before the multiplication, since sent * 100 overflows 32 bits once sent
    // passes 21,474,836. The division rounds down, so 100% appears only when sent reaches total.
    std::snprintf(text, sizeof text, "%d%%",
                  static_cast<int>(static_cast<std::int64_t>(sent) * 100 / total));
    view_.SetText(ids::kPercentLabel, text);
}

void WindowPresenter::ProgressHidden() {
    view_.SetText(ids::kPercentLabel, "");
    view_.SetVisible(ids::kStatusField, true);
    view_.SetVisible(ids::kProgressBar, false);
    // Lets the next ProgressShown swap the controls and measure the bar again.
    barShown_ = false;
}

// Groups the controls by the rule that governs them, not by what they do: undo, history and
// applying a set share Send's entry, so they are greyed in the same modes as the send button.
// CommandOffered takes an empty result as always offered, which makes a missing case leave its
// control enabled.
std::optional<UserCommand> CommandOfControl(int id) {
    switch (id) {
    case ids::kReadButton:
        return UserCommand::Read;
    case ids::kSendButton:
    case ids::kCmdUndo:
    case ids::kCmdHistory:
    case ids::kCmdApplySet:
        return UserCommand::Send;
    case ids::kCmdRestore:
        return UserCommand::Restore;
    case ids::kUpdateButton:
        return UserCommand::Update;
    case ids::kCmdExportData:
        return UserCommand::Export;
    case ids::kCmdImportData:
        return UserCommand::Import;
    case ids::kCmdEnglish:
    case ids::kCmdChinese:
        return UserCommand::Language;
    default:
        return std::nullopt;
    }
}

}  // namespace quorvex
