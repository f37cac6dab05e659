// An INI file read and parsed once, then looked up in memory.  Rules: section
// and key names match ignoring ASCII case, the first section of a name and
// the first entry of a key in it win, and a value is cut to room - 1
// characters.  Only entries are kept, not lines, so blank lines cost nothing.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quorvex::ini {

constexpr std::size_t kValueRoom = 260;  // values are cut to 259 characters

class Snapshot {
public:
    // An empty snapshot: every lookup gives its fallback.
    Snapshot() = default;
    // The file's bytes: UTF-8 with or without BOM, or UTF-16LE with BOM.
    static Snapshot Parse(std::string_view bytes);
    // Replaces the content with the file's; false, leaving the snapshot empty,
    // when the file cannot be read (missing, no regular file, too large).
    // Bytes equal to the last load's are not parsed again: the language file
    // is re-read before every command and rarely changes.
    bool Load(const std::string& path);
    // The file's snapshot for sharing: `last` itself when the file still
    // holds the bytes last was loaded from, so that every copy of a language
    // keeps one parse; an empty snapshot when the file cannot be read.
    static std::shared_ptr<const Snapshot> LoadShared(const std::string& path,
                                                      const std::shared_ptr<const Snapshot>& last);

    // Whether this snapshot was loaded from exactly these bytes.
    bool LoadedFrom(std::string_view bytes) const { return loadedBytes_ && *loadedBytes_ == bytes; }
    // This snapshot with key=value stored in section where a write to the
    // file stores it (the first section of that name, its first entry of
    // that key, else one added), as parsed from bytes: the file as that
    // write left it, so that loading it again parses nothing.  Every other
    // section is shared with this snapshot.
    std::shared_ptr<const Snapshot> WithEntry(std::string_view section, std::string_view key,
                                              std::string value, std::string bytes) const;

    // The same sections holding the same entries.
    bool operator==(const Snapshot& other) const;

    // The whole value (UTF-8), nullptr when the section or key is missing.
    const std::string* Find(std::string_view section, std::string_view key) const;
    // The value or fallback, at most room - 1 characters ("" for room 0).
    std::string String(std::string_view section, std::string_view key,
                       std::string_view fallback = {}, std::size_t room = kValueRoom) const;
    // The integer of the value's leading sign and digits (0 when there are
    // none), or fallback when the section or key is missing.
    int Int(std::string_view section, std::string_view key, int fallback) const;

private:
    // Names are kept in ASCII lower case and looked up hashed, the name
    // asked folded while it is hashed and compared, never copied: a
    // parameter reply's texts are dozens of lookups in sections of hundreds
    // of keys.
    struct FoldedHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const;
    };
    struct FoldedEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    using Section = std::unordered_map<std::string, std::string, FoldedHash, FoldedEqual>;
    // Shared between snapshots, never changed once parsed.
    std::unordered_map<std::string, std::shared_ptr<const Section>, FoldedHash, FoldedEqual> sections_;
    std::optional<std::string> loadedBytes_;  // what the last successful Load parsed
};

}  // namespace quorvex::ini
