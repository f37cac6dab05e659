// The resolution of "NAME=VALUE" changes against a parameter set, and the
// comparison of a read-back with the frame sent.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/param_set.h"

namespace quorvex::cli {

// A requested change.  A list takes index, or text when index is empty
// (item text first, then a decimal index); a field takes text as a number.
struct Assignment {
    std::string name;
    std::string text;
    std::optional<int> index;
};

struct Change {
    const ParamSpec* spec = nullptr;
    int newValue = 0;  // list position (-1: none of the items) or field number
    std::vector<std::uint8_t> raw{};  // bytes to send as they are; empty: encode newValue
};

// The value of name in snapshot, or nullptr.  Names match the stable name
// ("brake", "low-end"), the items key (plain or Turbo), the field name or the
// label, ignoring case, blanks around them and a leading "N." of the label.
const ParamValue* FindParam(const ParamSet& snapshot, const std::string& name);
// Resolves one assignment against the set's items and field ranges; false
// with a one-sentence reason in error for an unknown name or an
// out-of-range value.  (A document's entries go through the core's
// ResolveParamDocument.)
bool ResolveAssignment(const ParamSet& snapshot, const Assignment& a, Change& change,
                       std::string& error);
// The set with the changes made.
void ApplyChanges(ParamSet& set, const std::vector<Change>& changes);

// A parameter byte that the ESC did not store as sent.
struct Mismatch {
    std::string name;
    int replyByte = 0;
    std::uint8_t sent = 0;
    std::optional<std::uint8_t> stored;  // empty when the read-back was too short
};
// Compares the parameter bytes of the frame sent (lead and trailer dropped)
// with the read-back reply, byte by byte.
std::vector<Mismatch> CompareReadBack(const ParamSet& after, const std::vector<std::uint8_t>& sentFrame);

}  // namespace quorvex::cli
