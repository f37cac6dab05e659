// The versioned JSON document of an ESC's parameters ("quorvex-params",
// version 1): what `quorvex-cli read --json` prints, what a named set, an
// entry of the history and an update backup are, and what every write-back
// takes.  One reader and one writer for all of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/param_set.h"

namespace quorvex {

constexpr const char* kDocumentFormat = "quorvex-params";
constexpr int kDocumentVersion = 1;

// The extension members "update" and "history" are read into these records
// and written from them (ReadUpdate/UpdateJson, ReadHistory/HistoryJson in
// the .cpp): a member added to a record is added to both, and written only
// when it has a value, so that files without it write back unchanged.

// The member "update" of a backup written before a firmware update.  The
// members after "reply" are missing in backups of older versions.
struct UpdateRecord {
    bool completed = false;
    std::vector<std::uint8_t> reply;  // the parameter reply whole, as the ESC sent it
    std::string timeUtc;              // "time_utc": when it was saved, "YYYY-MM-DDTHH:MM:SSZ"
    // "after": the first parameter reply of the new firmware, and
    // "after_version" its version: what the ESC held after the update.
    std::optional<std::vector<std::uint8_t>> after;
    std::string afterVersion;
    std::string writtenBack;          // "written_back": UTC time its settings were written back
    // "image_size" and "image_sha256": the file sent, as it lay on disk, so
    // that the user can tell which image went to the ESC.
    std::size_t imageSize = 0;
    std::string imageSha256;
};

// The member "history" of an entry kept before a write.  The members after
// "reply" are left out while they hold nothing (and are missing in entries
// of older versions).
struct HistoryRecord {
    std::string command;              // the write it was kept before
    std::string time;                 // local time, "YYYY-MM-DD HH:MM:SS"
    std::vector<std::uint8_t> reply;  // the parameter reply whole (none in a note)
    std::string timeUtc;              // "time_utc": when it was kept
    std::vector<std::uint8_t> sent;   // "sent": the parameter bytes the write sent
    // "after": the read-back of the write, once it came.
    std::optional<std::vector<std::uint8_t>> after;
    // "before_kept": false in a note of a write whose set could not be kept,
    // which holds no "reply" and whose entries are the set after.
    bool beforeKept = true;
};

// One parameter as a document names it: an entry of "parameters" (a list)
// or a member of its own (a number field).
struct DocumentEntry {
    std::string key;                  // "key", else "name", as written
    std::string label;                // "label": the caption it was shown under
    bool field = false;               // a number field
    std::optional<int> index;         // a list's "index"; a field's "value"
    std::optional<std::string> text;  // a list's "value" (the item text)
    std::vector<std::uint8_t> raw;    // "raw": the bytes the ESC held; empty when absent
    std::optional<std::int32_t> max;  // a speed's "max", the gearing maximum it was read with
};

struct ParamDocument {
    std::uint8_t kind = 0;
    std::string toolVersion;
    std::string escVersion;
    std::string linkVersion;
    std::vector<DocumentEntry> entries;
    std::vector<std::uint8_t> reply;  // "reply": a kind without known parameters
    std::optional<UpdateRecord> update;
    std::optional<HistoryRecord> history;
};

// The document of a set as read: every parameter with its index (or
// number), item text and raw bytes; a kind without known parameters keeps
// its reply in "reply".
ParamDocument DocumentOfSet(const ParamSet& set);

// The text: pretty-printed with a two-space indent, UTF-8 (bytes that are
// not UTF-8 become U+FFFD), ending in a line break.
std::string DocumentText(const ParamDocument& doc);
std::string ParamDocumentText(const ParamSet& set);
std::string ParamDocumentText(const ParamSet& set, const UpdateRecord& update);
std::string ParamDocumentText(const ParamSet& set, const HistoryRecord& history);

// Parses and checks text; false with a one-sentence reason in error for text
// that is not JSON, another format or version, or malformed entries.
bool ParseParamDocument(const std::string& text, ParamDocument& doc, std::string& error);
// The same for the file at path (a regular file of at most a megabyte); the
// reason names the file.
bool ReadParamDocument(const std::string& path, ParamDocument& doc, std::string& error);

// Every reply byte of the kind as the document holds it: its record's reply,
// else its "reply", else the entries' raw bytes.  False when some byte is
// missing, or (for a kind without known parameters) there is none.
bool DocumentReply(const ParamDocument& doc, std::vector<std::uint8_t>& reply);

}  // namespace quorvex
