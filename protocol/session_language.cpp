// The language of the window: captions, menu, title and parameter texts from
// language.ini, and the two language commands that store the choice.
#include "params/control_ids.h"
#include "params/panel_layout.h"
#include "protocol/session.h"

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

void Session::SetBaseFolder(const std::string& folder) {
    baseFolder_ = folder;
    language_.SetBaseFolder(folder);
}

void Session::ApplyLanguage() {
    const std::uint8_t langFlag = language_.LoadLangFlag();

    // Emptied first so that the re-layout never shows a stale caption.
    view_.SetText(ids::kAdvancedGroup, "");
    view_.SetText(ids::kCommandGroup, "");
    view_.SetText(ids::kStatusGroup, "");

    LayoutPass(view_, state_.escConnected, state_.escType, recordedBottom_);
    view_.ApplyTextFont(langFlag);

    for (const MenuCaption& caption : kMenuCaptions) {
        view_.SetMenuCaption(caption.top, caption.item, language_.Text(caption.key));
    }
    view_.SetMenuChecked(ids::kCmdChinese, langFlag == kChineseFlag);
    view_.SetMenuChecked(ids::kCmdEnglish, langFlag != kChineseFlag);

    for (const ControlCaption& caption : kControlCaptions) {
        view_.SetText(caption.id, language_.Text(caption.key));
    }
    view_.SetWindowTitle(language_.Text("ProName"));

    FillParamTexts(language_, view_, state_.escType, state_.paramReplyLength);
}

void Session::ChooseLanguage(std::uint8_t lang) {
    if (lang > 1) return;  // only English (0) and Chinese (1) exist
    const int command = lang == kChineseFlag ? ids::kCmdChinese : ids::kCmdEnglish;
    // The current language's entry carries the check mark: choosing it again does nothing.
    if (!view_.IsMenuItemPlain(command)) return;

    // A failed write is not reported: ApplyLanguage reads the stored choice
    // back, so the window simply stays in the language the file holds.
    language_.StoreLangSel(lang);
    ApplyLanguage();

    // The refilled lists lost their selections; read the ESC's values again.
    // A firmware update under way is left to finish: its return to polling
    // reads the parameters anyway, and cutting it short for a caption change
    // would leave the ESC without firmware.
    if (state_.escConnected && !UpdateUnderWay()) {
        StartParamRead();  // no status text: only the lists change
    }
}

}  // namespace quorvex
