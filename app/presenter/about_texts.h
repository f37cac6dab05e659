// The About box's words in the language in force.  A language file without
// their keys gives the English words; the product's name, the copyright line
// and the web address are the maker's and stay as they are.
#pragma once

#include <string>

namespace quorvex {

class HidLibrary;
class LanguageFile;

struct AboutTexts {
    std::string title;    // "About"
    std::string version;  // "Version 0.1.0"
    std::string ok;       // "OK"
    std::string library;  // "HID library 0.1", with "(Debug)" for a debug build; a word when it did not answer
};

AboutTexts AboutTextsOf(const LanguageFile& texts, HidLibrary& hid);

}  // namespace quorvex
