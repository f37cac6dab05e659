// Our own INI reader and writer.  Reads go through a parsed snapshot; a write
// finds its entry's byte position in the file and splices the new value into
// the original bytes, leaving everything else exactly as it was.
#include "i18n/ini_file.h"

#include <filesystem>
#include <string_view>

#include "base/atomic_file.h"
#include "i18n/ini_lines.h"
#include "i18n/text_encoding.h"

namespace quorvex::ini {
namespace {

// Where a write goes, found in one pass over the lines.
struct Location {
    bool sectionFound = false;
    LineSpan lastLineOfSection;  // its last non-blank line (the header at least)
    bool keyFound = false;
    LineSpan keyLine;
    std::string valuePrefix;  // the key line's text before the value, UTF-8
    bool anyLine = false;
    LineSpan lastLine;  // of the file
    bool lastLineEmpty = false;
    std::string eol;  // the file's own line ending, UTF-8 form
};

// The first section of that name, and the first entry of that key in it.
Location Locate(std::string_view bytes, std::string_view section, std::string_view key) {
    Location at;
    bool inside = false;
    bool passed = false;  // the section has ended
    at.eol = ForEachLine(bytes, [&](const LineSpan& line, std::string_view text) {
        at.anyLine = true;
        at.lastLine = line;
        at.lastLineEmpty = text.empty();
        if (passed) return;
        std::string_view name;
        if (SectionName(text, name)) {
            passed = inside;
            if (!inside && SameName(name, section)) {
                inside = true;
                at.sectionFound = true;
                at.lastLineOfSection = line;
            }
            return;
        }
        if (!inside) return;
        if (!Trim(text).empty()) at.lastLineOfSection = line;
        Entry entry;
        if (!at.keyFound && ParseEntry(text, entry) && SameName(entry.key, key)) {
            at.keyFound = true;
            at.keyLine = line;
            at.valuePrefix = std::string(text.substr(0, entry.valueStart));
        }
    });
    return at;
}

std::string Encode(Encoding encoding, std::string_view utf8) {
    return encoding == Encoding::Utf16Le ? text::Utf8ToUtf16Le(utf8) : std::string(utf8);
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// The line break to write after a line that has none (the file's last): its
// own ending, unless the line's text ends in CR, which an LF right after
// would turn into a CRLF ending taken from the text; CRLF keeps it text.
std::string BreakAfter(const std::string& bytes, Encoding encoding, const LineSpan& line,
                       const std::string& eol) {
    const std::size_t unit = encoding == Encoding::Utf16Le ? 2 : 1;
    if (line.contentEnd < line.begin + unit) return eol;
    const std::string_view last(bytes.data() + line.contentEnd - unit, unit);
    const bool endsInCr = last == (unit == 2 ? std::string_view("\r\0", 2) : std::string_view("\r"));
    return endsInCr ? "\r\n" : eol;
}

// The file's bytes with key=value stored in section.
std::string Spliced(const std::string& bytes, const std::string& section, const std::string& key,
                    const std::string& value) {
    const Encoding encoding = EncodingOf(bytes);
    const Location at = Locate(bytes, section, key);
    if (at.keyFound) {
        const std::size_t prefixBytes = encoding == Encoding::Utf16Le
                                            ? 2 * text::Utf16Units(at.valuePrefix)
                                            : at.valuePrefix.size();
        const std::size_t from = at.keyLine.begin + prefixBytes;
        return bytes.substr(0, from) + Encode(encoding, value) + bytes.substr(at.keyLine.contentEnd);
    }
    if (at.sectionFound) {
        const LineSpan& last = at.lastLineOfSection;
        const bool hasEol = last.end != last.contentEnd;
        const std::string entry = key + "=" + value;
        const std::string insert =
            hasEol ? entry + at.eol : BreakAfter(bytes, encoding, last, at.eol) + entry;
        return bytes.substr(0, last.end) + Encode(encoding, insert) + bytes.substr(last.end);
    }
    std::string tail;
    if (at.anyLine && at.lastLine.end == at.lastLine.contentEnd && !at.lastLineEmpty) {
        tail = BreakAfter(bytes, encoding, at.lastLine, at.eol);
    }
    tail += "[" + section + "]" + at.eol + key + "=" + value + at.eol;
    return bytes + Encode(encoding, tail);  // an empty file counts as UTF-8
}

}  // namespace

std::string ReadString(const std::string& path, const std::string& section, const std::string& key,
                       const std::string& fallback, std::size_t room) {
    Snapshot snapshot;
    snapshot.Load(path);
    return snapshot.String(section, key, fallback, room);
}

int ReadInt(const std::string& path, const std::string& section, const std::string& key, int fallback) {
    Snapshot snapshot;
    snapshot.Load(path);
    return snapshot.Int(section, key, fallback);
}

bool WriteString(const std::string& path, const std::string& section, const std::string& key,
                 const std::string& value, WrittenBytes* written) {
    // A line break or a stray bracket would change the file's structure.
    if (section.empty() || key.empty() || HasLineBreak(section) || HasLineBreak(key) ||
        HasLineBreak(value) || section.find(']') != std::string::npos ||
        key.find('=') != std::string::npos || Trim(key) != key || Trim(section) != section) {
        return false;
    }
    std::error_code ec;
    const bool existed = std::filesystem::exists(path, ec);
    std::string before, out;
    if (!existed) {
        out = "[" + section + "]\n" + key + "=" + value + "\n";
    } else {
        if (!ReadWholeFile(path, before)) return false;  // never replace a file we cannot read
        if (EncodingOf(before) == Encoding::Utf16Le && before.size() % 2 != 0) return false;
        out = Spliced(before, section, key, value);
    }
    std::string error;
    if (!WriteFileAtomically(path, out, error)) return false;
    if (written != nullptr) {
        written->existed = existed;
        written->before = std::move(before);
        written->after = std::move(out);
    }
    return true;
}

}  // namespace quorvex::ini
