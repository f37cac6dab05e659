// Step names in test failures: GoogleTest prints an enum class of one byte as
// "1-byte object <02>" unless told how.
#pragma once

#include <iterator>
#include <ostream>

#include "protocol/engine_state.h"
#include "protocol/firmware_update.h"

namespace quorvex {

inline void PrintTo(ExchangeStep step, std::ostream* out) {
    static const char* const kNames[] = {"Idle",         "LinkIdent", "Polling", "VersionQuery",
                                         "ParamRead",    "Settle",    "Update",  "KeepHistory"};
    const auto i = static_cast<unsigned>(step);
    *out << (i < std::size(kNames) ? kNames[i] : "ExchangeStep?");
}

inline void PrintTo(UpdateStep step, std::ostream* out) {
    static const char* const kNames[] = {"Handshake", "BlockHeader", "BlockData", "BlockAck",
                                         "LastBlock", "LastAck",     "ImageClose"};
    const auto i = static_cast<unsigned>(step);
    *out << (i < std::size(kNames) ? kNames[i] : "UpdateStep?");
}

}  // namespace quorvex
