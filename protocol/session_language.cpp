/*
 * Finds the text of a message and switches the window's language. MessageText asks the language
 * file first and turns to a built-in English table when that gives nothing. Choose stores a new
 * language and then calls Apply, which reads the flag from the file, remembers it in shownChinese_
 * and raises LanguageChanged with the panel's shape. The file thus decides what is shown, and
 * shownChinese_ only serves to tell a repeated choice from a new one.
 */
#include "protocol/session_language.h"
#include "i18n/default_texts.h"

#include <string_view>


namespace quorvex {
namespace {

// Compared both with the flag read in Apply and with the lang given to Choose, so the two must
// keep the same numbering.
constexpr std::uint8_t kChineseFlag = 1;

}  // namespace

// Placeholders such as %1 and %2 come back unfilled, from the file as from the table, so the
// caller has to put the values in. A key with a placeholder needs the same ones in the language
// file: speedAboveMax, for one, takes the speed as %1 and the maximum as %2.
std::string SessionLanguage::MessageText(const char* key) const {
    std::string text = file_.Text(key);
    // An entry that is present but empty counts as lacking too, and gets the built-in text.
    if (!text.empty()) return text;
    // Messages the tool added itself: never shown as an empty box when an
    // older language file lacks them.
    static constexpr DefaultText kFallbacks[] = {
        {"imageTooLarge", "The image file is larger than 65535 bytes."},
        {"versionFail", "Failed to get ESC Version"},
        {"imageFiles", "Firmware images"},
        {"cfgFiles", "Parameter files"},
        {"allFiles", "All files"},
        {"backupFiles", "Backups"},
        {"imageEmpty", "The image file is empty."},
        {"fileError", "File Error!"},
        {"importWrongSize", "%1 holds %2 bytes; a parameter file (.cfg) holds exactly 15, so nothing was "
                            "loaded."},
        {"imageNotFirmware", "This file does not look like a firmware image; sending it would leave the "
                             "ESC with nothing to run. Send it anyway?"},
        {"imageNotSent", "Not sent: the file is no firmware image."},
        {"imageIsArchive", "It is a %1 archive: unpack it and choose the image inside."},
        {"imageIsPicture", "It is a %1 picture."},
        {"imageIsPdf", "It is a PDF document."},
        {"imageIsText", "It is a text file."},
        {"imageIsParamFile", "It is a parameter file (.cfg): use Import Data for it."},
        {"imageIsDocument", "It is a parameter document of this tool."},
        {"imageIsOneByte", "Every byte of it is the same."},
        {"exportFail", "The parameter file could not be saved."},
        {"noParamsShown", "Not sent: the lists are empty. Read the ESC first."},
        {"someListsEmpty", "Not sent: some lists hold no value. Choose a value in each, or press Read "
                           "Setting to show the ESC's own."},
        {"noDefaults", "Not sent: no default settings are known for this ESC."},
        {"escChanged", "The ESC was read again after a silence and answers with other settings: "
                       "its own settings are shown, and unsent changes were not sent to this ESC."},
        {"writeDroppedOtherEsc", "Nothing was written: the ESC was read again before the write and "
                                 "answers with other settings, so it may be another ESC. Its own "
                                 "settings are shown."},
        {"writeDroppedNoAnswer", "Nothing was written: the ESC did not answer when it was read again "
                                 "before the write."},
        {"speedAboveMax", "Not sent: the speed %1 is above the calculator's maximum %2. Lower it, "
                          "or change the calculator's Cells, M_KV, Gear or Pinion."},
        {"panelNotShown", "Not sent: the panel does not show every setting of this ESC. Press "
                          "Read Setting."},
        {"closeUnsentAsk", "The panel holds changes that were not sent to the ESC. Close and lose "
                           "them?"},
        {"languageLosesAsk", "The other language's lists have no item for the unsent value of %1; "
                             "switching loses it. Switch anyway?"},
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
        {"restoreUnfinishedAsk", "The ESC held only its loader. Write back the settings saved "
                                 "before the last update that did not complete? (No: choose "
                                 "another backup)"},
        {"backupOtherKind", "The backup is of another kind of ESC; nothing was written:"},
        {"backupWhere", "The settings saved before the update are in:"},
        {"updateLinkLost", "The link box was unplugged during the firmware update. Plug it in "
                           "again and repeat the update."},
        {"unknownKind", "This tool does not know ESC kind %1; its parameters cannot be shown."},
        {"importUnreadable", "Nothing loaded: this file cannot be read:"},
        {"historyFailAsk", "The ESC's settings could not be kept in the history, so this write "
                           "could not be undone. Write anyway?"},
        {"historyNotSent", "Not sent: the ESC's settings could not be kept in the history."},
        {"historyRestored", "The kept settings were written back."},
        {"historyMismatch", "The ESC did not store every setting written back; the kept "
                            "settings are in:"},
        {"writeBackNotSent", "Nothing was sent."},
        {"writeBackHeld", "The ESC already holds these settings; nothing was sent."},
        {"writeBackAsk", "Write these settings into the connected ESC anyway?"},
        {"unfinishedSeveral", "The ESC held only its loader, and several updates of this kind did "
                              "not complete; their saved settings cannot be told apart, so none "
                              "was written back. Choose the ESC's own:"},
        {"nothingToUndo", "Nothing to undo: no write to this ESC since it was connected."},
    };
    // Reached only when the file gave nothing, whatever language is in force: a Chinese window
    // shows the English sentence for a key its file lacks. A new message therefore needs its row
    // in the table above, under exactly the key its caller passes.
    return DefaultOf(key, kFallbacks);
}

// Raises the event even when the language is the same as before, so it also serves for the first
// showing, when shownChinese_ is still empty. The observers have run by the time it returns.
void SessionLanguage::Apply(const EngineState& state) {
    const std::uint8_t langFlag = file_.LoadLangFlag();
    // Set before the event goes out, so an observer that calls Choose with this language from
    // inside LanguageChanged gets false instead of starting another round. Any flag but 1 counts
    // as not Chinese here, while the observers get the flag as it was read.
    shownChinese_ = langFlag == kChineseFlag;
    ctx_.Events().LanguageChanged(langFlag, ShapeOf(state));
}

// With English shown, shownChinese_ holds false: lang 0 gives false == false and stops, lang 1
// gives false == true and goes on. Before the first Apply the optional is empty, so either
// language is stored and applied.
bool SessionLanguage::Choose(std::uint8_t lang, const EngineState& state) {
    // Checked before anything is stored, so an unknown number never reaches the file. The type is
    // unsigned: a caller's -1 arrives as 255 and is refused here as well.
    if (lang > 1) return false;  // only English (0) and Chinese (1) exist
    // Choosing the language already shown does nothing.
    if (shownChinese_ && *shownChinese_ == (lang == kChineseFlag)) return false;

    // A failed write is not reported: Apply reads the stored choice back, so
    // the window simply stays in the language the file holds.
    file_.StoreLangSel(lang);
    // Must come after the store, since Apply takes its language from the file and not from lang.
    Apply(state);
    // Says that the choice was stored and applied as far as the file allowed; a caller that needs
    // the language in force takes it from the LanguageChanged event.
    return true;
}

}  // namespace quorvex
