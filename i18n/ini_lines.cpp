#include "i18n/ini_lines.h"

#include <cstdint>

#include "i18n/text_encoding.h"

namespace quorvex::ini {
namespace {

// CR is not a blank, so one left at the end of an unterminated last line survives Trim as part of
// the text.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// Folds A to Z only, whatever the locale; the bytes of multibyte UTF-8 characters pass unchanged.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

std::string ForEachUtf16Line(std::string_view all,
                             const std::function<void(const LineSpan&, std::string_view)>& visit) {
    std::string eol = "\n";
    bool eolSeen = false;
    // An odd trailing byte is half a code unit and is left out of the walk.
    const std::size_t limit = all.size() - (all.size() % 2);
    std::size_t start = 2;
    for (std::size_t pos = 2; pos <= limit; pos += 2) {
        const bool atEnd = pos == limit;
        // Both bytes of the unit must match: U+010A is stored as 0A 01 and must not end a line.
        if (!atEnd && !(all[pos] == '\n' && all[pos + 1] == '\0')) continue;
        LineSpan line;
        line.begin = start;
        line.contentEnd = pos;
        if (pos - start >= 2 && all[pos - 2] == '\r' && all[pos - 1] == '\0' && !atEnd) {
            line.contentEnd = pos - 2;
        }
        line.end = atEnd ? pos : pos + 2;
        if (!atEnd && !eolSeen) {
            eol = line.contentEnd != pos ? "\r\n" : "\n";
            eolSeen = true;
        }
        // Nothing after the last line ending is no line.
        if (!(atEnd && line.begin == limit)) {
            // The converted text is a temporary that dies after the call, so a visitor must copy
            // what it keeps.
            visit(line, text::Utf16LeToUtf8(all.substr(line.begin, line.contentEnd - line.begin)));
        }
        start = pos + 2;
    }
    return eol;
}

std::string ForEachUtf8Line(std::string_view all,
                            const std::function<void(const LineSpan&, std::string_view)>& visit) {
    std::string eol = "\n";
    bool eolSeen = false;
    std::size_t start = StartsWith(all, "\xEF\xBB\xBF") ? 3 : 0;
    // For "a=1\r\nb" the first span has begin 0, contentEnd 3, end 5 and sets eol to CRLF; the
    // second has 5, 6, 6, where end equal to contentEnd marks a missing line ending.
    while (start < all.size()) {
        const std::size_t newline = all.find('\n', start);
        LineSpan line;
        line.begin = start;
        line.contentEnd = newline == std::string_view::npos ? all.size() : newline;
        line.end = newline == std::string_view::npos ? all.size() : newline + 1;
        if (newline != std::string_view::npos && line.contentEnd > start && all[newline - 1] == '\r') {
            --line.contentEnd;
        }
        if (newline != std::string_view::npos && !eolSeen) {
            eol = line.contentEnd != newline ? "\r\n" : "\n";
            eolSeen = true;
        }
        visit(line, all.substr(line.begin, line.contentEnd - line.begin));
        start = line.end;
    }
    return eol;
}

}  // namespace

// Without the FF FE mark everything counts as UTF-8, empty input included.
Encoding EncodingOf(std::string_view bytes) {
    return StartsWith(bytes, "\xFF\xFE") ? Encoding::Utf16Le : Encoding::Utf8;
}

std::string ForEachLine(std::string_view bytes,
                        const std::function<void(const LineSpan&, std::string_view)>& visit) {
    return EncodingOf(bytes) == Encoding::Utf16Le ? ForEachUtf16Line(bytes, visit)
                                                  : ForEachUtf8Line(bytes, visit);
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

// Text after the first closing bracket is ignored, and "[]" yields an empty name. On false, name
// is left untouched.
bool SectionName(std::string_view text, std::string_view& name) {
    const std::string_view t = Trim(text);
    if (t.empty() || t.front() != '[') return false;
    const std::size_t close = t.find(']');
    if (close == std::string_view::npos) return false;
    name = Trim(t.substr(1, close - 1));
    return true;
}

bool ParseEntry(std::string_view text, Entry& entry) {
    const std::string_view t = Trim(text);
    if (t.empty() || t.front() == ';' || t.front() == '[') return false;
    // The first '=' splits, so "a=b=c" has key "a" and value "b=c".
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) return false;
    entry.key = Trim(text.substr(0, eq));
    if (entry.key.empty()) return false;
    std::size_t valueStart = eq + 1;
    while (valueStart < text.size() && IsBlank(text[valueStart])) ++valueStart;
    // An offset into the untrimmed text, which Locate needs to cut the prefix it keeps. In ' key =
    // "x"' it is 7, the opening quote, so a write replaces the quotes too.
    entry.valueStart = valueStart;
    std::string_view value = Trim(text.substr(valueStart));
    // A value wholly in matching quotes loses them.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    entry.value = value;
    return true;
}

int LeadingInteger(std::string_view v) {
    bool negative = false;
    if (!v.empty() && (v.front() == '-' || v.front() == '+')) {
        negative = v.front() == '-';
        v.remove_prefix(1);
    }
    // Unsigned arithmetic wraps instead of overflowing: an absurdly long
    // number yields its low 32 bits, as the caller keeps only the low 8 anyway.
    std::uint32_t number = 0;
    for (char c : v) {
        if (c < '0' || c > '9') break;
        number = number * 10u + static_cast<std::uint32_t>(c - '0');
    }
    // Modular negation: "-1" becomes 0xFFFFFFFF, which converts to -1.
    if (negative) number = 0u - number;
    return static_cast<int>(number);
}

}  // namespace quorvex::ini
