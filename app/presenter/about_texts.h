// The About box's words in the language in force.  A language file without
// their keys gives the English words; the product's name, the copyright line
// and the web address are the maker's and stay as they are.
#pragma once

#include <string>

namespace quorvex {

class HidLibrary;

// The maker's words, the same in every language: the product, the copyright
// line, and the web address the About box shows and opens (one value).
inline constexpr char kProductName[] = "Tarnwell";
inline constexpr char kCopyrightLine[] = "Copyright (C) 2024 Tarnwell Electronics. All rights reserved.";
inline constexpr char kMakerWebAddress[] = "https://www.tarnwell.example/";
class LanguageFile;

struct AboutTexts {
    std::string title;    // "About"
    std::string version;  // "Version 0.1.0"
    std::string ok;       // "OK"
    std::string library;  // "HID library 0.1", with "(Debug)" for a debug build; a word when it did not answer
};

AboutTexts AboutTextsOf(const LanguageFile& texts, HidLibrary& hid);

}  // namespace quorvex
