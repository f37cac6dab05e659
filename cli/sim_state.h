// The simulated ESC's memory between runs of quorvex-cli (--sim-state FILE):
// its stored parameter bytes and firmware version, as a small JSON document
// loaded before the command and written back, atomically, after it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quorvex::cli {

struct SimEscMemory {
    std::vector<std::uint8_t> params;               // reply form, the kind's length
    std::optional<std::array<std::uint8_t, 5>> version;  // b2..b6 of the version reply
    bool loaderOnly = false;  // the firmware is gone: the ESC holds only its loader
};

// What one run loads and leaves behind; the runner fills left in when it ends.
struct SimStateFile {
    std::string path;
    std::uint8_t kind = 0;
    std::optional<SimEscMemory> loaded;
    std::optional<SimEscMemory> left;
};

// The document of memory for an ESC of kind.
std::string SimStateText(std::uint8_t kind, const SimEscMemory& memory);
// Parses a document for an ESC of kind; false with a one-sentence reason in
// error for anything else (not JSON, another format or kind, a parameter
// count other than the kind's, bytes outside 0..255).
bool ParseSimState(const std::string& text, std::uint8_t kind, SimEscMemory& memory,
                   std::string& error);

// Loads state.path into state.loaded when the file exists; false after an
// error line on err when it exists but cannot be used.
bool LoadSimState(SimStateFile& state, std::ostream& err);
// Writes state.left back atomically when a run left it; false after an error
// line on err when the file could not be written.
bool SaveSimState(const SimStateFile& state, std::ostream& err);

}  // namespace quorvex::cli
