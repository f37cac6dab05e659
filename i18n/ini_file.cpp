// Our own INI reader and writer.  Lines are kept with their byte positions in
// the file so that a write can splice one entry into the original bytes and
// leave everything else exactly as it was.
#include "i18n/ini_file.h"

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "files/atomic_file.h"
#include "i18n/text_encoding.h"

namespace quorvex::ini {
namespace {

enum class Encoding { Utf8, Utf16Le };

struct Line {
    std::size_t begin = 0;       // byte offset of the line's content
    std::size_t contentEnd = 0;  // byte offset of its line ending (or of the end of file)
    std::size_t end = 0;         // byte offset after its line ending
    std::string text;            // the content as UTF-8
};

struct Document {
    Encoding encoding = Encoding::Utf8;
    std::string bytes;
    std::vector<Line> lines;
    std::string eol = "\n";  // the file's own line ending, UTF-8 form
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

Document Parse(std::string bytes) {
    Document doc;
    doc.bytes = std::move(bytes);
    const std::string_view all(doc.bytes);
    bool eolSeen = false;
    if (StartsWith(all, "\xFF\xFE")) {
        doc.encoding = Encoding::Utf16Le;
        const std::size_t limit = all.size() - (all.size() % 2);
        std::size_t start = 2;
        for (std::size_t pos = 2; pos <= limit; pos += 2) {
            const bool atEnd = pos == limit;
            if (!atEnd && !(all[pos] == '\n' && all[pos + 1] == '\0')) continue;
            Line line;
            line.begin = start;
            line.contentEnd = pos;
            if (pos - start >= 2 && all[pos - 2] == '\r' && all[pos - 1] == '\0' && !atEnd) {
                line.contentEnd = pos - 2;
            }
            line.end = atEnd ? pos : pos + 2;
            if (!atEnd && !eolSeen) {
                doc.eol = line.contentEnd != pos ? "\r\n" : "\n";
                eolSeen = true;
            }
            line.text = text::Utf16LeToUtf8(all.substr(line.begin, line.contentEnd - line.begin));
            if (!(atEnd && line.begin == limit)) doc.lines.push_back(std::move(line));
            start = pos + 2;
        }
        return doc;
    }
    doc.encoding = Encoding::Utf8;
    std::size_t start = StartsWith(all, "\xEF\xBB\xBF") ? 3 : 0;
    while (start < all.size()) {
        const std::size_t newline = all.find('\n', start);
        Line line;
        line.begin = start;
        line.contentEnd = newline == std::string_view::npos ? all.size() : newline;
        line.end = newline == std::string_view::npos ? all.size() : newline + 1;
        if (newline != std::string_view::npos && line.contentEnd > start && all[newline - 1] == '\r') {
            --line.contentEnd;
        }
        if (newline != std::string_view::npos && !eolSeen) {
            doc.eol = line.contentEnd != newline ? "\r\n" : "\n";
            eolSeen = true;
        }
        line.text = std::string(all.substr(line.begin, line.contentEnd - line.begin));
        start = line.end;
        doc.lines.push_back(std::move(line));
    }
    return doc;
}

// A section header: "[name]" with blanks allowed around the name.
bool SectionName(std::string_view text, std::string_view& name) {
    const std::string_view t = Trim(text);
    if (t.empty() || t.front() != '[') return false;
    const std::size_t close = t.find(']');
    if (close == std::string_view::npos) return false;
    name = Trim(t.substr(1, close - 1));
    return true;
}

// An entry "key = value"; valueStart is the position in text where the value's
// own characters begin (after the blanks that follow the '=').
struct Entry {
    std::string_view key;
    std::string_view value;
    std::size_t valueStart = 0;
};

bool ParseEntry(std::string_view text, Entry& entry) {
    const std::string_view t = Trim(text);
    if (t.empty() || t.front() == ';' || t.front() == '[') return false;
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) return false;
    entry.key = Trim(text.substr(0, eq));
    if (entry.key.empty()) return false;
    std::size_t valueStart = eq + 1;
    while (valueStart < text.size() && IsBlank(text[valueStart])) ++valueStart;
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

struct Location {
    bool sectionFound = false;
    std::size_t lastLineOfSection = 0;  // its last non-blank line (the header at least)
    bool keyFound = false;
    std::size_t keyLine = 0;
    Entry entry;
};

// The first section of that name, and the first entry of that key in it.
Location Locate(const Document& doc, std::string_view section, std::string_view key) {
    Location at;
    bool inside = false;
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
        const std::string& text = doc.lines[i].text;
        std::string_view name;
        if (SectionName(text, name)) {
            if (inside) break;
            if (SameName(name, section)) {
                inside = true;
                at.sectionFound = true;
                at.lastLineOfSection = i;
            }
            continue;
        }
        if (!inside) continue;
        if (!Trim(text).empty()) at.lastLineOfSection = i;
        Entry entry;
        if (!at.keyFound && ParseEntry(text, entry) && SameName(entry.key, key)) {
            at.keyFound = true;
            at.keyLine = i;
            at.entry = entry;
        }
    }
    return at;
}

bool LoadDocument(const std::string& path, Document& doc) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    doc = Parse(std::move(bytes));
    return true;
}

std::string Encode(const Document& doc, std::string_view utf8) {
    return doc.encoding == Encoding::Utf16Le ? text::Utf8ToUtf16Le(utf8) : std::string(utf8);
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

std::string ReadString(const std::string& path, const std::string& section, const std::string& key,
                       const std::string& fallback, std::size_t room) {
    if (room == 0) return {};
    Document doc;
    std::string value = fallback;
    if (LoadDocument(path, doc)) {
        const Location at = Locate(doc, section, key);
        if (at.keyFound) value = std::string(at.entry.value);
    }
    return text::CutToCharacters(value, room - 1);
}

int ReadInt(const std::string& path, const std::string& section, const std::string& key, int fallback) {
    Document doc;
    if (!LoadDocument(path, doc)) return fallback;
    const Location at = Locate(doc, section, key);
    if (!at.keyFound) return fallback;
    std::string_view v = at.entry.value;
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
    if (negative) number = 0u - number;
    return static_cast<int>(number);
}

bool WriteString(const std::string& path, const std::string& section, const std::string& key,
                 const std::string& value) {
    // A line break or a stray bracket would change the file's structure.
    if (section.empty() || key.empty() || HasLineBreak(section) || HasLineBreak(key) ||
        HasLineBreak(value) || section.find(']') != std::string::npos ||
        key.find('=') != std::string::npos || Trim(key) != key || Trim(section) != section) {
        return false;
    }
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    Document doc;
    if (exists) {
        if (!LoadDocument(path, doc)) return false;  // never replace a file we cannot read
        if (doc.encoding == Encoding::Utf16Le && doc.bytes.size() % 2 != 0) return false;
    }

    std::string out;
    if (!exists) {
        out = "[" + section + "]\n" + key + "=" + value + "\n";
    } else {
        const Location at = Locate(doc, section, key);
        const std::string& bytes = doc.bytes;
        if (at.keyFound) {
            const Line& line = doc.lines[at.keyLine];
            const std::string_view prefix(line.text.data(), at.entry.valueStart);
            const std::size_t unitSize = doc.encoding == Encoding::Utf16Le ? 2 : 1;
            const std::size_t prefixBytes =
                unitSize == 2 ? 2 * text::Utf16Units(prefix) : prefix.size();
            const std::size_t from = line.begin + prefixBytes;
            out = bytes.substr(0, from) + Encode(doc, value) + bytes.substr(line.contentEnd);
        } else if (at.sectionFound) {
            const Line& last = doc.lines[at.lastLineOfSection];
            const bool hasEol = last.end != last.contentEnd;
            const std::string entry = key + "=" + value;
            const std::string insert = hasEol ? entry + doc.eol : doc.eol + entry;
            out = bytes.substr(0, last.end) + Encode(doc, insert) + bytes.substr(last.end);
        } else {
            std::string tail;
            if (!doc.lines.empty() && doc.lines.back().end == doc.lines.back().contentEnd &&
                !doc.lines.back().text.empty()) {
                tail = doc.eol;
            }
            tail += "[" + section + "]" + doc.eol + key + "=" + value + doc.eol;
            out = bytes + Encode(doc, tail);  // an empty file counts as UTF-8
        }
    }
    std::string error;
    return WriteFileAtomically(path, out, error);
}

}  // namespace quorvex::ini
