/*
 * Supplies the words for the named sets and for the run over several ESCs. NamedSetText looks in
 * the language file, then in the English defaults; NamedSetCountText does the same for texts that
 * depend on a number. NamedSetsCaptionsOf builds the menu captions from them and adds the access
 * keys.
 */
#include "app/presenter/named_set_texts.h"

#include "app/presenter/menu_mnemonics.h"
#include "i18n/default_texts.h"

namespace quorvex {
namespace {

// The numbered places are filled by the callers, so their order and meaning must stay the same in
// each translation.
constexpr DefaultText kDefaults[] = {
    {"setSave", "Save Set\u2026"},
    {"setApply", "Apply Set\u2026"},
    {"setDelete", "Delete Set"},
    {"setEach", "Write this set to each ESC connected next"},
    {"setName", "Name of the set:"},
    {"setChoose", "Choose a set:"},
    {"setNone", "No sets are saved yet."},
    {"setSaved", "Saved set '%1'."},
    {"setExists", "A set named '%1' exists already. Replace it?"},
    {"setDeleteAsk", "Delete set '%1'?"},
    {"setDeleted", "Deleted set '%1'."},
    {"setOtherKind", "Set '%1' is for ESC kind %2; the connected ESC is kind %3."},
    {"setNoParams", "No whole parameter set is shown: read the ESC first."},
    {"setCount", "%1 ESCs done"},
    {"setCount_one", "%1 ESC done"},
    {"setFailed", "ESC %1 failed"},
    {"setUntouched", "ESC %1 is of kind %2: left untouched."},
    {"setAlready", "ESC %1 already holds the set."},
    {"setWritten", "ESC %1: written and checked."},
    {"setSameEsc", "An ESC answered again with the settings of the last one, so it "
                   "is taken for the same ESC; if it is another one, unplug it for 2 s and plug it "
                   "in again."},
};

}  // namespace

// A key found in neither place comes back as its own name, so a missing text shows up instead of
// leaving a blank.
std::string NamedSetText(const LanguageFile& texts, const char* key) {
    std::string text = OrDefault(texts.Text(key), key, kDefaults);
    return text.empty() ? std::string(key) : text;
}

// The language file's form for the count wins; otherwise CountKey names the form to look up, such
// as "setCount_one" for "%1 ESC done".
std::string NamedSetCountText(const LanguageFile& texts, const char* key, long long count) {
    const std::string text = texts.CountText(key, count);
    if (!text.empty()) return text;
    return NamedSetText(texts, CountKey(key, count).c_str());
}

NamedSetsCaptions NamedSetsCaptionsOf(const LanguageFile& texts, const std::string& count) {
    NamedSetsCaptions captions;
    // The four letters differ, so no two of these entries ask for the same key; a caption that
    // marks its own keeps that one.
    captions.save = WithMnemonic(NamedSetText(texts, "setSave"), 'S');
    captions.apply = WithMnemonic(NamedSetText(texts, "setApply"), 'A');
    captions.remove = WithMnemonic(NamedSetText(texts, "setDelete"), 'D');
    captions.each = WithMnemonic(NamedSetText(texts, "setEach"), 'W');
    // Added after the key is marked, so the letter is never looked for in the count: "&Write this
    // set to each ESC connected next (2 ESCs done)".
    if (!count.empty()) captions.each += " (" + count + ")";
    return captions;
}

}  // namespace quorvex
