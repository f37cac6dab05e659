#include "app/presenter/window_presenter.h"

#include <cstdio>

#include "app/presenter/command_texts.h"
#include "files/param_file.h"
#include "files/param_file_panel.h"
#include "files/param_set.h"
#include "files/param_set_panel.h"
#include "i18n/language_file.h"
#include "i18n/language_file_panel.h"
#include "params/control_ids.h"
#include "params/panel_layout.h"
#include "params/param_codec_panel.h"

namespace quorvex {
namespace {

struct MenuCaption {
    int top;   // top-level entry
    int item;  // position in its drop-down menu, -1 for the top-level entry itself
    const char* key;
};

// In the order they are applied.
constexpr MenuCaption kMenuCaptions[] = {
    {0, -1, "file"},       {1, -1, "operation"},  {2, -1, "help"},
    {0, 0, "exportData"},  {0, 1, "importData"},  {0, 2, "english"}, {0, 3, "chinese"},
    {1, 0, "restore"},     {2, 0, "help"},        {2, 1, "about"},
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
    // The session sends a value that still shows its bytes as those bytes,
    // any other through the codec.
    return session_.SendParamSet(ReadParamSet(view_, kind, panelRead_.reply, max));
}

void WindowPresenter::ExportData() { session_.ExportData(CollectParamFile(view_)); }

bool WindowPresenter::ExportParamsTo(const std::string& path, std::string& error) {
    return session_.ExportParamsTo(path, CollectParamFile(view_), error);
}

void WindowPresenter::SpinClick(int spinId, int direction) {
    gearing_.SpinClick(view_, spinId, direction);
    session_.SetGearingMax(gearing_.Max());
}

void WindowPresenter::StatusChanged(const std::string& text) { view_.SetText(ids::kStatusField, text); }

void WindowPresenter::LinkVersionRead(const std::string& text) { view_.SetText(ids::kLinkVersionField, text); }

void WindowPresenter::EscVersionRead(const std::string& text) { view_.SetText(ids::kEscVersionField, text); }

void WindowPresenter::LanguageChanged(std::uint8_t langFlag, const PanelShape& shape) {
    const LanguageFile& texts = session_.Texts();
    // Emptied first so that the re-layout never shows a stale caption.
    view_.SetText(ids::kAdvancedGroup, "");
    view_.SetText(ids::kCommandGroup, "");
    view_.SetText(ids::kStatusGroup, "");

    LayoutPass(view_, shape.escConnected, shape.kind, recordedBottom_);
    view_.ApplyTextFont(langFlag);

    for (const MenuCaption& caption : kMenuCaptions) {
        view_.SetMenuCaption(caption.top, caption.item, texts.Text(caption.key));
    }
    ApplyCommandTexts(texts, view_);
    view_.SetMenuChecked(ids::kCmdChinese, langFlag == kChineseFlag);
    view_.SetMenuChecked(ids::kCmdEnglish, langFlag != kChineseFlag);

    for (const ControlCaption& caption : kControlCaptions) {
        view_.SetText(caption.id, texts.Text(caption.key));
    }
    view_.SetWindowTitle(texts.Text("ProName"));

    FillParamTexts(texts, view_, shape.kind, shape.replyLength);
}

void WindowPresenter::GearingReset(std::int32_t /*max*/) { gearing_.Init(view_); }

void WindowPresenter::ParamReplyShown(const PanelShape& shape, const std::vector<std::uint8_t>& reply,
                                      std::int32_t gearingMax) {
    if (shape.kind == ESC_AIR || shape.kind == ESC_AIR_BEC) {
        ShowGearingCalculator(view_, shape.kind);
    } else if (shape.kind == ESC_MULTI) {
        ShowMultiPanel(view_);
    }
    FillParamTexts(session_.Texts(), view_, shape.kind, shape.replyLength);
    LayoutPass(view_, shape.escConnected, shape.kind, recordedBottom_);
    ApplyParamReply(shape.kind, reply.data(), view_, gearingMax);
    panelRead_ = RecordPanelRead(shape.kind, reply, view_, gearingMax);
}

void WindowPresenter::ParamPanelEnabled(bool enabled) {
    if (enabled) {
        EnableParamPanel(view_);
    } else {
        DisableParamPanel(view_);
    }
}

void WindowPresenter::ParamListsEmptied(std::uint8_t kind) {
    panelRead_ = {};  // nothing on the panel is as read any more
    EmptyParamLists(view_, kind);
}

void WindowPresenter::ParamSetSent(const ParamSet& set) { ShowParamSet(set, view_); }

void WindowPresenter::ParamFileImported(const ParamFile& file, const PanelShape& shape) {
    const std::vector<FilePosition> applied = AppliedPositions(file, shape.kind, shape.replyLength);
    std::vector<int> before;
    for (const FilePosition& p : applied) before.push_back(view_.ListSelection(p.list));
    ApplyParamFile(file, view_, shape.kind, shape.replyLength);
    importChanges_ = 0;
    for (std::size_t i = 0; i < applied.size(); ++i)
        if (view_.ListSelection(applied[i].list) != before[i]) ++importChanges_;
}

void WindowPresenter::ProgressShown(std::int32_t sent, std::int32_t total) {
    if (total <= 0) return;
    if (!barShown_) {
        // The bar takes the status line's place.
        view_.SetText(ids::kStatusField, " ");
        view_.SetVisible(ids::kStatusField, false);
        view_.SetVisible(ids::kProgressBar, true);
        barWidth_ = view_.ControlRect(ids::kProgressBar).Width();
        barShown_ = true;
    }
    view_.SetProgressFill(ids::kProgressBar, static_cast<int>(barWidth_ * static_cast<double>(sent) / total));
    char text[16];
    std::snprintf(text, sizeof text, "%d%%",
                  static_cast<int>(static_cast<std::int64_t>(sent) * 100 / total));
    view_.SetText(ids::kPercentLabel, text);
}

void WindowPresenter::ProgressHidden() {
    view_.SetText(ids::kPercentLabel, "");
    view_.SetVisible(ids::kStatusField, true);
    view_.SetVisible(ids::kProgressBar, false);
    barShown_ = false;
}

std::optional<UserCommand> CommandOfControl(int id) {
    switch (id) {
    case ids::kReadButton:
        return UserCommand::Read;
    case ids::kSendButton:
    case ids::kCmdUndo:
    case ids::kCmdHistory:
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
