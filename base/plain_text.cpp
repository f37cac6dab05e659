/*
 * Plain string helpers, in which number reading trims blanks first, so " 12 " reads as 12.
 */
#include "base/plain_text.h"

#include <cctype>
#include <charconv>

namespace quorvex {

std::string LowerAscii(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string TrimBlanks(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

std::optional<int> WholeInt(const std::string& text) {
    const std::string t = TrimBlanks(text);
    int v = 0;
    const char* end = t.data() + t.size();
    auto [ptr, ec] = std::from_chars(t.data(), end, v);
    // from_chars stops at the first character it cannot use, so "12a" leaves ptr before end; a
    // number too large for int sets ec.
    if (t.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return v;
}

}  // namespace quorvex
