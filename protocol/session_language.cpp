#include "protocol/session_language.h"

#include <string_view>

#include "params/control_ids.h"
#include "params/panel_layout.h"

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

std::string SessionLanguage::MessageText(const char* key) const {
    std::string text = file_.Text(key);
    if (!text.empty()) return text;
    // Messages the tool added itself: never shown as an empty box when an
    // older language file lacks them.
    struct Fallback {
        const char* key;
        const char* text;
    };
    static constexpr Fallback kFallbacks[] = {
        {"imageTooLarge", "The image file is larger than 65535 bytes."},
        {"imageEmpty", "The image file is empty."},
        {"exportFail", "The parameter file could not be saved."},
        {"noParamsShown", "Not sent: the lists are empty. Read the ESC first."},
        {"noDefaults", "Not sent: no default settings are known for this ESC."},
        {"escChanged", "The ESC was read again after a silence and answers with other settings: "
                       "its own settings are shown, and unsent changes were not sent to this ESC."},
        {"backupFailAsk", "The ESC's settings could not be saved before the update. Update "
                          "without a backup?"},
        {"unreadAsk", "The ESC's settings could not be read, so they cannot be saved before the "
                      "update. Update anyway?"},
        {"restoreAsk", "The update is done. Write the settings saved before it back to the ESC?"},
        {"backupKept", "The ESC now reports another kind; its previous settings are kept in:"},
        {"restoreDone", "Settings written back."},
        {"backupSaved", "Firmware updated; the ESC kept its settings. Saved before the update in:"},
        {"restoreMismatch", "The ESC did not store every setting written back; the saved "
                            "settings are in:"},
        {"linkInUse", "The link box is in use by another program; trying again until it is "
                      "free:"},
        {"restoreUnfinishedAsk", "The ESC held only its loader. Write back the settings saved "
                                 "before the last update that did not complete? (No: choose "
                                 "another backup)"},
        {"backupOtherKind", "The backup is of another kind of ESC; nothing was written:"},
        {"backupWhere", "The settings saved before the update are in:"},
        {"updateLinkLost", "The link box was unplugged during the firmware update. Plug it in "
                           "again and repeat the update."},
    };
    for (const Fallback& fallback : kFallbacks)
        if (std::string_view(key) == fallback.key) return fallback.text;
    return text;
}

void SessionLanguage::Apply(const EngineState& state) {
    ControlView& view = ctx_.view;
    const std::uint8_t langFlag = file_.LoadLangFlag();

    // Emptied first so that the re-layout never shows a stale caption.
    view.SetText(ids::kAdvancedGroup, "");
    view.SetText(ids::kCommandGroup, "");
    view.SetText(ids::kStatusGroup, "");

    LayoutPass(view, state.escConnected, state.escType, ctx_.recordedBottom);
    view.ApplyTextFont(langFlag);

    for (const MenuCaption& caption : kMenuCaptions) {
        view.SetMenuCaption(caption.top, caption.item, file_.Text(caption.key));
    }
    view.SetMenuChecked(ids::kCmdChinese, langFlag == kChineseFlag);
    view.SetMenuChecked(ids::kCmdEnglish, langFlag != kChineseFlag);

    for (const ControlCaption& caption : kControlCaptions) {
        view.SetText(caption.id, file_.Text(caption.key));
    }
    view.SetWindowTitle(file_.Text("ProName"));

    FillParamTexts(file_, view, state.escType, state.paramReplyLength);
}

bool SessionLanguage::Choose(std::uint8_t lang, const EngineState& state) {
    if (lang > 1) return false;  // only English (0) and Chinese (1) exist
    const int command = lang == kChineseFlag ? ids::kCmdChinese : ids::kCmdEnglish;
    // The current language's entry carries the check mark: choosing it again does nothing.
    if (!ctx_.view.IsMenuItemPlain(command)) return false;

    // A failed write is not reported: Apply reads the stored choice back, so
    // the window simply stays in the language the file holds.
    file_.StoreLangSel(lang);
    Apply(state);
    return true;
}

}  // namespace quorvex
