// The versioned JSON document of an ESC's parameters ("quorvex-params",
// version 1): what `quorvex-cli read --json` prints, what a firmware update
// saves as its backup and what `quorvex-cli write --from` takes back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/param_set.h"

namespace quorvex {

constexpr const char* kDocumentFormat = "quorvex-params";
constexpr int kDocumentVersion = 1;

// The document of a parameter set: pretty-printed with a two-space indent,
// UTF-8 (bytes that are not UTF-8 become U+FFFD), ending in a line break.
// A set of a kind without known parameters keeps its reply's bytes in "reply".
std::string ParamDocumentText(const ParamSet& set);

// What an update backup adds: whether its update completed, and the reply's
// bytes whole (the parameters' raw bytes need not cover every reply byte);
// when it was saved (UTC), the first reply of the new firmware with its
// version once read, and when its settings were written back.
struct UpdateRecord {
    bool completed = false;
    std::vector<std::uint8_t> reply;
    std::string timeUtc;
    std::optional<std::vector<std::uint8_t>> after;
    std::string afterVersion;
    std::string writtenBack;  // UTC time, "" while not written back
};
// The document with the member "update": {"completed": true or false,
// "reply": [...], "time_utc": ..., "after": [...], "after_version": ...,
// "written_back": ...}; members without a value are left out.
std::string ParamDocumentText(const ParamSet& set, const UpdateRecord& update);

// What a history entry adds: the write it was kept before, its local and
// UTC time, the reply's bytes whole, the bytes the write sent and, once read
// back, the set the ESC held after it.  An entry that only notes a write
// whose set could not be kept has no reply (beforeKept false; set is then
// the set after).
struct HistoryRecord {
    std::string command;
    std::string time;
    std::vector<std::uint8_t> reply;
    std::string timeUtc;
    std::vector<std::uint8_t> sent;
    std::optional<std::vector<std::uint8_t>> after;
    bool beforeKept = true;
};
// The document with the member "history": {"command": ..., "time": ...,
// "reply": [...], "time_utc": ..., "sent": [...], "after": [...]}, or
// {"command", "time", "time_utc", "before_kept": false, "after"} for a note.
std::string ParamDocumentText(const ParamSet& set, const HistoryRecord& history);

}  // namespace quorvex
