#include "app/presenter/menu_mnemonics.h"

#include <cctype>
#include <optional>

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

}  // namespace

std::string WithMnemonic(const std::string& caption, char letter) {
    if (caption.empty() || MarksKey(caption)) return caption;
    if (const std::optional<std::size_t> at = LetterAt(caption, letter)) {
        std::string marked = caption;
        marked.insert(*at, 1, '&');
        return marked;
    }
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    return caption + "(&" + upper + ")";
}

std::string WithoutMnemonic(const std::string& caption) {
    std::string text = caption;
    // A bracketed key at the end goes with its brackets.
    if (text.size() >= 4 && text[text.size() - 4] == '(' && text[text.size() - 3] == '&' &&
        text[text.size() - 2] != '&' && text.back() == ')') {
        text.erase(text.size() - 4);
    }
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
