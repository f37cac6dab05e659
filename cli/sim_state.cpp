/*
 * Turns the simulated ESC's memory into JSON text and back, and moves that text to and from a
 * file. LoadSimState checks the file's type and size, reads it and hands the text to
 * ParseSimState, which checks the fields before passing any of them on. SaveSimState sends the
 * text from SimStateText through an atomic write. Between the two, the run has to fill state.left,
 * since a save without it writes nothing.
 */
#include "cli/sim_state.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "base/atomic_file.h"
#include "base/file_path.h"
#include "sim/sim_esc.h"

namespace quorvex::cli {
namespace {

using Json = nlohmann::json;

// Format and version are written into each document and must match exactly on reading, so raising
// the version makes all earlier state files unusable.
constexpr const char* kFormat = "quorvex-sim-state";
constexpr int kFormatVersion = 1;
// A state document is a few hundred bytes; anything far larger is not one.
constexpr std::uintmax_t kMaxStateFileBytes = 64 * 1024;

// A JSON array of integers 0..255 into bytes; false for anything else.
bool ByteArray(const Json& value, std::vector<std::uint8_t>& bytes) {
    // After a false result bytes may hold the elements before the bad one, so it is to be used
    // only after true.
    if (!value.is_array()) return false;
    bytes.clear();
    for (const Json& b : value) {
        // Only whole numbers pass: 1.0, true and "1" are refused.
        if (!b.is_number_integer()) return false;
        // Read as 64 bits so that 256 or -1 reaches the range check unchanged instead of wrapping
        // into a byte.
        const auto n = b.get<std::int64_t>();
        if (n < 0 || n > 0xFF) return false;
        bytes.push_back(static_cast<std::uint8_t>(n));
    }
    return true;
}

}  // namespace

std::string SimStateText(std::uint8_t kind, const SimEscMemory& memory) {
    Json doc{{"format", kFormat},
             {"version", kFormatVersion},
             {"esc_kind", kind},
             {"params", memory.params}};
    // The two optional fields are left out when they have nothing to say; ParseSimState reads a
    // missing "firmware" as no version and a missing "loader_only" as false.
    if (memory.version) doc["firmware"] = *memory.version;
    if (memory.loaderOnly) doc["loader_only"] = true;
    return doc.dump(2) + "\n";
}

bool ParseSimState(const std::string& text, std::uint8_t kind, SimEscMemory& memory,
                   std::string& error) {
    // With exceptions turned off, malformed text gives a discarded value instead of throwing.
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON document.";
        return false;
    }
    const auto format = doc.find("format");
    const auto version = doc.find("version");
    // Each field is tested for presence before it is dereferenced, since the end iterator refers
    // to no value.
    if (format == doc.end() || *format != kFormat || version == doc.end() ||
        *version != kFormatVersion) {
        error = std::string("not a simulator state of format ") + kFormat + " version " +
                std::to_string(kFormatVersion) + ".";
        return false;
    }
    const auto docKind = doc.find("esc_kind");
    // A missing kind, one that is no integer and one that differs all end in the same message;
    // held tells them apart.
    if (docKind == doc.end() || !docKind->is_number_integer() || *docKind != int(kind)) {
        // Only a scalar is quoted: printing a nested value recurses once per level.
        std::string held = "(none)";
        if (docKind != doc.end()) {
            // A number or string is shown as it stands in the file. Only arrays and objects take
            // the other branch, so "an" fits both type names.
            held = docKind->is_primitive() ? docKind->dump() : "(an " + std::string(docKind->type_name()) + ")";
        }
        error = "it holds an ESC of kind " + held + ", not of kind " + std::to_string(kind) +
                " as --simulate asks.";
        return false;
    }
    // The fields are collected in a local and moved out at the end, so a refused document leaves
    // the caller's memory untouched.
    SimEscMemory read;
    const auto params = doc.find("params");
    if (params == doc.end() || !ByteArray(*params, read.params)) {
        error = "\"params\" must be an array of bytes (0 to 255).";
        return false;
    }
    // The simulator's own defaults for the kind set the length, so no second table of lengths has
    // to be kept in step.
    const std::size_t expected = sim::DefaultParamsFor(kind).size();
    if (read.params.size() != expected) {
        error = "an ESC of kind " + std::to_string(kind) + " stores " + std::to_string(expected) +
                " parameter bytes, the file holds " + std::to_string(read.params.size()) + ".";
        return false;
    }
    const auto firmware = doc.find("firmware");
    if (firmware != doc.end()) {
        std::vector<std::uint8_t> bytes;
        // Five is the size of the array in SimEscMemory. The copy below does not check its target,
        // so the count must be tested here.
        if (!ByteArray(*firmware, bytes) || bytes.size() != 5) {
            error = "\"firmware\" must be an array of 5 bytes (0 to 255).";
            return false;
        }
        // Creates the array inside the optional first; an empty optional has nothing to copy into.
        read.version.emplace();
        std::copy(bytes.begin(), bytes.end(), read.version->begin());
    }
    const auto loaderOnly = doc.find("loader_only");
    if (loaderOnly != doc.end()) {
        // Asking a JSON value of another type for a bool would throw, so the type is tested before
        // get.
        if (!loaderOnly->is_boolean()) {
            error = "\"loader_only\" must be true or false.";
            return false;
        }
        read.loaderOnly = loaderOnly->get<bool>();
    }
    memory = std::move(read);
    return true;
}

bool LoadSimState(SimStateFile& state, std::ostream& err) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(PathFromUtf8(state.path), ec);
    // Tested before ec, because a missing file may set ec too. The result is true with nothing put
    // into state.loaded.
    if (status.type() == fs::file_type::not_found) return true;  // a fresh ESC; written at the end
    const std::string prefix = "quorvex-cli: The simulator state " + state.path + " ";
    // Links are followed, so a link to a regular file is accepted. Folders and pipes are turned
    // away before anything tries to read them.
    if (ec || !fs::is_regular_file(status)) {
        err << prefix << "is not a readable file.\n";
        return false;
    }
    // The size is checked before reading so that a huge file is never pulled into memory.
    const std::uintmax_t size = fs::file_size(PathFromUtf8(state.path), ec);
    if (ec || size > kMaxStateFileBytes) {
        err << prefix << "is too large to be a simulator state.\n";
        return false;
    }
    std::string text, error;
    if (!ReadWholeFile(state.path, text)) {
        err << prefix << "cannot be read.\n";
        return false;
    }
    SimEscMemory memory;
    if (!ParseSimState(text, state.kind, memory, error)) {
        err << prefix << "cannot be used: " << error << '\n';
        return false;
    }
    // Reached only after every check has passed; a failed load leaves state.loaded as it was.
    state.loaded = std::move(memory);
    return true;
}

bool SaveSimState(const SimStateFile& state, std::ostream& err) {
    // A run that left no memory counts as success, and the file keeps its earlier content.
    if (!state.left) return true;
    std::string error;
    if (WriteFileAtomically(state.path, SimStateText(state.kind, *state.left), error)) return true;
    err << "quorvex-cli: The simulator state was not saved: " << error << '\n';
    return false;
}

}  // namespace quorvex::cli
