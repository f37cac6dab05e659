// The --sim-state file on arbitrary content: parsed for every kind of ESC,
// and what parses is written back and parsed again to the same memory; the
// file itself is loaded through its path as quorvex-cli does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "cli/sim_state.h"
#include "temp_file.h"

namespace {

void RoundTrip(const std::string& text, std::uint8_t kind) {
    quorvex::cli::SimEscMemory memory;
    std::string error;
    if (!quorvex::cli::ParseSimState(text, kind, memory, error)) {
        if (error.empty()) std::abort();  // a refusal always says why
        return;
    }
    quorvex::cli::SimEscMemory again;
    if (!quorvex::cli::ParseSimState(quorvex::cli::SimStateText(kind, memory), kind, again, error) ||
        again.params != memory.params || again.version != memory.version) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static quorvex::fuzz::TempFile file("esc.json");
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (std::uint8_t kind = 0; kind <= 6; ++kind) RoundTrip(text, kind);

    quorvex::cli::SimStateFile state;
    state.path = file.Write(data, size);
    state.kind = static_cast<std::uint8_t>(1 + size % 5);
    std::ostringstream err;
    if (!quorvex::cli::LoadSimState(state, err) && err.str().empty()) std::abort();
    return 0;
}
