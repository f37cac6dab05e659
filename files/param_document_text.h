// The versioned JSON document of an ESC's parameters ("quorvex-params",
// version 1): what `quorvex-cli read --json` prints, what a firmware update
// saves as its backup and what `quorvex-cli write --from` takes back.
#pragma once

#include <cstdint>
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
// bytes whole (the parameters' raw bytes need not cover every reply byte).
struct UpdateRecord {
    bool completed = false;
    std::vector<std::uint8_t> reply;
};
// The document with the member "update": {"completed": true or false, "reply": [...]}.
std::string ParamDocumentText(const ParamSet& set, const UpdateRecord& update);

// What a history entry adds: the write it was kept before, its local time
// and the reply's bytes whole.
struct HistoryRecord {
    std::string command;
    std::string time;
    std::vector<std::uint8_t> reply;
};
// The document with the member "history": {"command": ..., "time": ..., "reply": [...]}.
std::string ParamDocumentText(const ParamSet& set, const HistoryRecord& history);

}  // namespace quorvex
