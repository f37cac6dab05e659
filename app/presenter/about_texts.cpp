#include "app/presenter/about_texts.h"

#include "i18n/language_file.h"
#include "link/hid_library.h"

namespace quorvex {
namespace {

std::string TextOr(const LanguageFile& texts, const char* key, const char* english) {
    std::string text = texts.Text(key);
    return text.empty() ? english : text;
}

// "%1" in pattern replaced by value; a pattern without it gets the value after a space.
std::string Filled(std::string pattern, const std::string& value) {
    const std::size_t at = pattern.find("%1");
    if (at == std::string::npos) return pattern + " " + value;
    return pattern.replace(at, 2, value);
}

}  // namespace

AboutTexts AboutTextsOf(const LanguageFile& texts, HidLibrary& hid) {
    AboutTexts about;
    about.title = TextOr(texts, "aboutTitle", "About");
    about.version = Filled(TextOr(texts, "aboutVersion", "Version %1"), QUORVEX_VERSION);
    about.ok = TextOr(texts, "aboutOk", "OK");
    std::uint8_t major = 0, minor = 0;
    bool release = true;
    if (hid.GetHidLibraryVersion(major, minor, release) != kHidSuccess) {
        about.library = TextOr(texts, "aboutLibraryNone", "HID library: no answer");
    } else {
        std::string number = std::to_string(major) + "." + std::to_string(minor);
        if (!release) number += " " + TextOr(texts, "aboutLibraryDebug", "(Debug)");
        about.library = Filled(TextOr(texts, "aboutLibrary", "HID library %1"), number);
    }
    return about;
}

}  // namespace quorvex
