// INI files with the semantics the tool relies on: section and key names
// matched ignoring case, the first match wins, values cut to room - 1
// characters, the default when the file, section or key is missing.  Files
// in UTF-8 (with or without BOM) and UTF-16LE with BOM are read; a write
// changes only its one entry, keeps every other byte and the encoding, and
// replaces the file atomically.
#pragma once

#include <string>

#include "i18n/ini_snapshot.h"

namespace quorvex::ini {

// Each call reads and parses the whole file: for many lookups keep a Snapshot.
// The value (UTF-8), at most room - 1 characters, or fallback.
std::string ReadString(const std::string& path, const std::string& section,
                       const std::string& key, const std::string& fallback = {},
                       std::size_t room = kValueRoom);
// The integer of the value's leading sign and digits (0 when there are none),
// or fallback when the file, section or key is missing.
int ReadInt(const std::string& path, const std::string& section, const std::string& key,
            int fallback);
// Stores key=value in section, creating the file, section or key as needed.
// False (file untouched) when the file cannot be written.
// bytes, when given, receives the file's bytes before and after a write.
struct WrittenBytes {
    bool existed = false;  // false: the write made the file
    std::string before, after;
};
bool WriteString(const std::string& path, const std::string& section, const std::string& key,
                 const std::string& value, WrittenBytes* bytes = nullptr);

}  // namespace quorvex::ini
