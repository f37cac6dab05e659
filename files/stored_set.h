// A parameter document read for writing it back to an ESC: an update
// backup, an entry of the history of writes, a named set, or a document of
// read --json.  What each holds besides the parameters (param_document.h)
// is read into one record, so that every write-back goes by the same fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/param_document.h"

namespace quorvex {

struct StoredSet {
    std::string path;
    std::string time;                   // "YYYY-MM-DD HH:MM:SS" from the file name, or ""
    std::uint8_t kind = 0;
    std::vector<std::uint8_t> reply;    // the parameter reply's bytes
    std::optional<bool> completed;      // an update backup: whether its update completed
    std::string command;                // a history entry's write, "" for others
    std::string version;                // esc_version: the firmware the set was read from
    bool isHistory = false;             // a history entry, not a backup
    // The document records the set after the write or update ("time_utc" given).
    bool recordsAfter = false;
    bool beforeKept = true;             // false: a note of a write whose set was not kept
    std::string timeUtc;
    std::vector<std::uint8_t> sent;     // a history entry: the bytes its write sent
    std::optional<std::vector<std::uint8_t>> after;
    std::string afterVersion;
    std::string writtenBack;            // a backup: when its settings were written back
    ParamDocument document;             // the document as read
};

// Reads the document at path; false with a one-sentence reason in error
// when it is not one, or its bytes are not a whole reply of its kind.
// Documents without "update" (or a history entry's "history") take the
// reply from the parameters' raw bytes.
bool ReadStoredSet(const std::string& path, StoredSet& set, std::string& error);

}  // namespace quorvex
