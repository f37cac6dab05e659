// The lines of an INI file and what each one says.  The reader's snapshot and
// the writer walk the same lines with the same rules, so both agree on which
// entry is meant.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace quorvex::ini {

enum class Encoding { Utf8, Utf16Le };

// UTF-16LE with its byte order mark, else UTF-8 (with or without one).
Encoding EncodingOf(std::string_view bytes);

// Where a line lies in the file's bytes.
struct LineSpan {
    std::size_t begin = 0;       // its content
    std::size_t contentEnd = 0;  // its line ending (or the end of the file)
    std::size_t end = 0;         // after its line ending
};

// Calls visit for every line in order with its content as UTF-8 (valid during
// the call only); nothing is kept per line.  Returns the file's own line
// ending: that of its first line, "\n" when it has none.
std::string ForEachLine(std::string_view bytes,
                        const std::function<void(const LineSpan&, std::string_view)>& visit);

std::string_view Trim(std::string_view s);
// Names compare ignoring ASCII case.
bool SameName(std::string_view a, std::string_view b);

// A section header: "[name]" with blanks allowed around the name.
bool SectionName(std::string_view text, std::string_view& name);

// An entry "key = value"; valueStart is the position in text where the value's
// own characters begin (after the blanks that follow the '=').
struct Entry {
    std::string_view key;
    std::string_view value;
    std::size_t valueStart = 0;
};
bool ParseEntry(std::string_view text, Entry& entry);

// The integer of the value's leading sign and digits, 0 when there are none.
int LeadingInteger(std::string_view value);

}  // namespace quorvex::ini
