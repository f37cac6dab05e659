/*
 * Turns facts gathered beforehand into one plain-text report and masks the names in it that
 * identify the user. ComposeSupportReport streams the sections in a fixed order, with small
 * helpers rendering bytes and history entries, and hands the finished string to
 * WithoutPrivateNames as its last step. The version and ESC state functions produce short texts in
 * the report's wording and can be called on their own. Nothing here keeps state between calls.
 */
#include "protocol/support_report.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include <nlohmann/json.hpp>

#include "base/frames.h"
#include "link/hid_library.h"

namespace quorvex {
namespace {

// Two uppercase digits a byte, parted by blanks: 0x0A, 0xFF gives "0A FF". No bytes give an empty
// string.
std::string Hex(const std::vector<std::uint8_t>& bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t b : bytes) {
        if (!text.empty()) text += ' ';
        text += kHex[b >> 4];
        text += kHex[b & 0xF];
    }
    return text;
}

std::string HistoryLine(const HistoryItem& item) {
    std::ostringstream line;
    line << (item.ref.empty() ? "?" : item.ref) << "  " << (item.time.empty() ? "(time unknown)" : item.time);
    // An unreadable entry ends here with its problem, so kind, version and reply are printed for
    // readable entries only.
    if (!item.readable) {
        line << "  cannot be read: " << item.problem;
        return line.str();
    }
    line << "  kind " << int(item.kind) << "  " << (item.version.empty() ? "(version unknown)" : item.version)
         << "  " << (item.updateBackup ? std::string("update backup") : "before " + item.commandName);
    if (item.updateBackup) line << (item.completed ? ", completed" : ", update not completed");
    if (!item.reply.empty()) line << "  [" << Hex(item.reply) << "]";
    return line.str();
}

// The cast matters because isalnum is undefined for negative values, which a plain char can hold
// for non-ASCII bytes. As '-' and '.' count as word characters, "ann" is no whole word inside
// "ann-pc".
bool WordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'; }

// Every whole-word occurrence of name in text replaced by mark.
std::string ReplaceWord(const std::string& text, const std::string& name, const std::string& mark) {
    if (name.empty()) return text;
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        // from is the first character not yet copied. A hit may overlap the one just replaced: "x
        // x" in "x x x" is found at 0 and again at 2, while from is already 3. Without this skip,
        // at - from would wrap around and the append would copy the rest of the text.
        if (at < from) continue;
        const std::size_t end = at + name.size();
        const bool startsWord = at == 0 || !WordCharacter(text[at - 1]);
        const bool endsWord = end == text.size() || !WordCharacter(text[end]);
        // from stays put on a rejected hit, so its characters go out unchanged with the next piece
        // or the tail.
        if (!startsWord || !endsWord) continue;
        out.append(text, from, at - from);
        out += mark;
        from = end;
    }
    out.append(text, from, std::string::npos);
    return out;
}

// Every home path: the folder itself followed by a separator, a quote, a
// blank or the end.
std::string ReplaceHome(const std::string& text, const std::string& home) {
    if (home.empty()) return text;
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find(home); at != std::string::npos; at = text.find(home, at + 1)) {
        if (at < from) continue;
        const std::size_t end = at + home.size();
        if (end < text.size() && WordCharacter(text[end])) continue;  // /home/ann is not /home/anna
        out.append(text, from, at - from);
        out += '~';
        // The separator after the folder is kept: "/home/ann/log.txt" becomes "~/log.txt".
        from = end;
    }
    out.append(text, from, std::string::npos);
    return out;
}

}  // namespace

std::string HidLibraryVersion(HidLibrary& hid) {
    std::uint8_t major = 0, minor = 0;
    bool release = false;
    // On failure the zeros set above must not be reported as version 0.0.
    if (hid.GetHidLibraryVersion(major, minor, release) != kHidSuccess) return "(version unknown)";
    return std::to_string(major) + "." + std::to_string(minor) + (release ? "" : " (debug)");
}

// The macros are fixed at compile time, so this names the header the program was built with.
std::string JsonLibraryVersion() {
    return std::to_string(NLOHMANN_JSON_VERSION_MAJOR) + "." + std::to_string(NLOHMANN_JSON_VERSION_MINOR) + "." +
           std::to_string(NLOHMANN_JSON_VERSION_PATCH);
}

std::string EscStateText(const EngineState& state) {
    if (!state.linkReady) return "not reached (no link box in use)";
    // Tested before escConnected, so an ESC with only its loader is never described as not
    // answering.
    if (state.escLoaderOnly) return "holds only its loader (kind " + std::to_string(state.kind) + ")";
    if (!state.escConnected) return "not answering (check its battery and the lead to the box)";
    std::string text = "connected, kind " + std::to_string(state.kind) + " (" + EscKindName(state.kind) + ")";
    if (!state.paramsLoaded) text += ", its settings were not read";
    return text;
}

std::string WithoutPrivateNames(const std::string& text, const SystemIdentity& who) {
    // The home folder goes first because its path often contains the login. Were "ann" replaced
    // before it, "/home/ann" would already read "/home/<user>" and no longer be found.
    std::string out = ReplaceHome(text, who.home);
    // Names of one or two characters would take letters out of every line.
    if (who.user.size() >= 3) out = ReplaceWord(out, who.user, "<user>");
    if (who.host.size() >= 3) out = ReplaceWord(out, who.host, "<host>");
    return out;
}

std::string ComposeSupportReport(const ReportFacts& facts, const SystemIdentity& who) {
    std::ostringstream r;
    r << "Quorvex report\n==============\n"
      << "Program:   " << facts.program << '\n';
    for (const auto& [name, version] : facts.libraries) r << "Library:   " << name << ' ' << version << '\n';
    r << "System:    " << facts.os << '\n';
    for (const auto& [what, where] : facts.files) r << what << ": " << (where.empty() ? "(none)" : where) << '\n';
    r << "\nLink boxes seen (USB id 10c4:8468):\n";
    if (facts.boxes.empty()) r << "  none\n";
    for (const std::string& box : facts.boxes) r << "  " << box << '\n';
    r << "Link:      " << facts.link << '\n'
      << "ESC:       " << facts.esc << '\n';
    // Without a successful read the whole section is left out, rather than printed with empty
    // values.
    if (facts.settingsRead) {
        const ParamSet& s = facts.settings;
        r << "\nESC settings (kind " << int(s.kind) << ", firmware " << s.escVersion << ", link box "
          << s.linkVersion << "):\n";
        for (const ParamValue& value : s.values)
            r << "  " << value.label << ": " << value.text << "  [" << Hex(value.raw) << "]\n";
        r << "  reply: " << Hex(s.reply) << '\n';
    }
    r << "\nHistory (newest first):\n";
    if (facts.history.empty()) r << "  none\n";
    // Nothing is sorted here: the caller must supply the history newest first. With 53 entries, 50
    // are listed and the next line counts "3 older".
    const std::size_t shown = std::min(facts.history.size(), kReportHistoryItems);
    for (std::size_t i = 0; i < shown; ++i) r << "  " << HistoryLine(facts.history[i]) << '\n';
    if (shown < facts.history.size()) r << "  ... and " << facts.history.size() - shown << " older\n";
    r << "\nFrames of the last minutes (" << facts.frames.size() << "):\n";
    for (const std::string& line : facts.frames) r << line << '\n';
    // Masking the finished text covers paths, problem messages and frames alike. A new section
    // must be streamed before this point to be covered too.
    return WithoutPrivateNames(r.str(), who);
}

}  // namespace quorvex
