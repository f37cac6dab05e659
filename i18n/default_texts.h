// The English words a part of the program falls back to where a language
// file lacks a key (an older user copy): each part keeps a table of its own
// keys, and all look them up the same way.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quorvex {

struct DefaultText {
    const char* key;
    const char* text;
};

// The default of key in defaults; "" when it has none.
inline std::string DefaultOf(std::string_view key, std::span<const DefaultText> defaults) {
    for (const DefaultText& d : defaults)
        if (key == d.key) return d.text;
    return {};
}

// text as the language file gave it, or key's default when it gave none.
inline std::string OrDefault(std::string text, std::string_view key, std::span<const DefaultText> defaults) {
    return text.empty() ? DefaultOf(key, defaults) : text;
}

}  // namespace quorvex
