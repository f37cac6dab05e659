/*
 * Turns a link report into the sentence a user reads. Words picks a key for the situation and
 * takes its text through a lookup passed in, so one switch serves both the window's language and
 * the built-in English. The public functions differ in the lookup they pass, and NotConnectedText
 * puts the result under its own message.
 */
#include "protocol/link_words.h"

#include <functional>
#include <string_view>

#include "protocol/outcomes.h"
#include "i18n/default_texts.h"

namespace quorvex {
namespace {

// The advice for CannotOpen is not in this table, as its key and English text come together from
// PlatformOpenAdvice.
constexpr DefaultText kFallbacks[] = {
    {"linkInUse", "The link box is in use by another program; trying again until it is free:"},
    {"boxMissing", "No link box is attached: plug the link box into a USB port of this computer."},
    {"boxReadsFail", "The link box opened, but reading its answer fails: unplug the box and plug "
                     "it in again, if need be into another USB port."},
    {"boxSendsFail", "The link box opened, but sending to it fails: unplug the box and plug it in "
                     "again, if need be into another USB port."},
    {"escMissing", "The link box answers, but no ESC does: check that the ESC is powered by its "
                   "battery, that its lead is plugged into the box the right way round, and that its "
                   "kind is supported."},
    {"escFellSilent", "The ESC stopped answering: check its battery and its lead to the link box. "
                      "It is read again as soon as it answers."},
    {"escLoaderOnly", "The ESC holds only its firmware loader and has no settings: press ESC "
                      "Update and choose the firmware image made for this ESC."},
};

// The language file's text of key ("" when it lacks the key).
using Lookup = std::function<std::string(const char* key)>;

// An empty text counts as a missing one, so a key left blank in the language file also shows the
// English.
std::string Text(const Lookup& lookup, const char* key, const char* english) {
    std::string text = lookup(key);
    return text.empty() ? std::string(english) : text;
}

std::string Text(const Lookup& lookup, const char* key) { return OrDefault(lookup(key), key, kFallbacks); }

std::string Words(const Lookup& language, const LinkReport& report) {
    switch (report.situation) {
    case LinkSituation::NoBox:
        return Text(language, "boxMissing");
    case LinkSituation::CannotOpen: {
        const OpenAdvice advice = PlatformOpenAdvice();
        std::string text = Text(language, advice.key, advice.english);
        if (!report.reason.empty()) return WithNumber(text, report.reason);
        // Cuts the five characters of " (%1)", so that "may not be opened (%1). Close" reads "may
        // not be opened. Close". A translation that places %1 differently has just the %1 replaced
        // by nothing.
        const std::size_t at = text.find(" (%1)");  // the library gave no reason
        return at == std::string::npos ? WithNumber(text, "") : text.erase(at, 5);
    }
    case LinkSituation::InUse:
        return Text(language, "linkInUse") + " " + report.reason;
    case LinkSituation::BoxFails:
        // Any failure other than Read gets the words for sending.
        return Text(language, report.failure == Link::Failure::Read ? "boxReadsFail" : "boxSendsFail");
    case LinkSituation::NoEsc:
        return Text(language, "escMissing");
    case LinkSituation::EscSilent:
        return Text(language, "escFellSilent");
    case LinkSituation::LoaderOnly:
        return Text(language, "escLoaderOnly");
    // These yield an empty string, which NotConnectedText takes as having no reason to add.
    case LinkSituation::Unknown:
    case LinkSituation::Opening:
    case LinkSituation::SeekingEsc:
    case LinkSituation::EscAnswers:
        break;
    }
    return {};
}

}  // namespace

std::string LinkSituationText(const SessionLanguage& language, const LinkReport& report) {
    return Words([&](const char* key) { return language.Text(key); }, report);
}

// The lookup finds nothing for any key, which forces the English text each time.
std::string LinkSituationEnglish(const LinkReport& report) {
    return Words([](const char*) { return std::string(); }, report);
}

// The line break goes in only between two texts that both have words: NoBox gives the message and
// the advice below it, Opening the message alone.
std::string NotConnectedText(const SessionLanguage& language, const LinkReport& report) {
    std::string text = language.Text("linkNoEstablished");
    const std::string why = LinkSituationText(language, report);
    if (why.empty()) return text;
    return text.empty() ? why : text + "\n" + why;
}

}  // namespace quorvex
