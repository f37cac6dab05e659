#include "app/presenter/menu_mnemonics.h"

#include <cctype>
#include <optional>
#include <string_view>

namespace quorvex {
namespace {

bool SameLetter(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// Whether text marks an access key: a '&' before anything but another '&'.
bool MarksKey(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (i + 1 < text.size() && text[i + 1] != '&') return true;
        ++i;  // "&&" is a plain '&'
    }
    return false;
}

std::optional<std::size_t> LetterAt(const std::string& text, char letter) {
    std::optional<std::size_t> anywhere;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!SameLetter(text[i], letter)) continue;
        const bool wordStart = i == 0 || text[i - 1] == ' ';
        if (wordStart) return i;
        if (!anywhere) anywhere = i;
    }
    return anywhere;
}

// Bytes of the dots an entry that asks for more ends in: "..." or "…".
std::size_t DotsAtEnd(const std::string& text) {
    for (const std::string_view dots : {std::string_view("..."), std::string_view("\u2026")}) {
        if (text.size() >= dots.size() && text.compare(text.size() - dots.size(), dots.size(), dots) == 0)
            return dots.size();
    }
    return 0;
}

}  // namespace

std::string WithMnemonic(const std::string& caption, char letter) {
    if (caption.empty() || MarksKey(caption)) return caption;
    if (const std::optional<std::size_t> at = LetterAt(caption, letter)) {
        std::string marked = caption;
        marked.insert(*at, 1, '&');
        return marked;
    }
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    // Before the dots of an entry that asks for more ("打开(&O)...").
    const std::size_t end = caption.size() - DotsAtEnd(caption);
    return caption.substr(0, end) + "(&" + upper + ")" + caption.substr(end);
}

std::string WithoutMnemonic(const std::string& caption) {
    std::string text = caption;
    // A bracketed key at the end, or before the dots, goes with its brackets.
    const std::size_t key = text.size() - DotsAtEnd(text);
    if (key >= 4 && text.compare(key - 4, 2, "(&") == 0 && text[key - 2] != '&' && text[key - 1] == ')')
        text.erase(key - 4, 4);
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // '&' stands before the key letter, or before the '&' it means.
        if (text[i] == '&') {
            if (++i == text.size()) break;
        }
        plain += text[i];
    }
    return plain;
}

}  // namespace quorvex
