// A report to paste into a request for help: what the program is, where it
// runs, which boxes it saw, the ESC and its settings, the last minutes of
// frames and the history list, in plain text.  Composed from facts the
// window and the command line gather; the names that tell who the user is
// (login, host, home folder) are taken out of all of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/system_identity.h"
#include "files/param_set.h"
#include "files/settings_history.h"
#include "protocol/engine_state.h"

namespace quorvex {

// The newest history entries a report lists; older ones are counted.
constexpr std::size_t kReportHistoryItems = 50;

struct ReportFacts {
    std::string program;  // "quorvex-cli 0.1.0"
    std::vector<std::pair<std::string, std::string>> libraries;  // name, version
    std::string os;
    std::vector<std::pair<std::string, std::string>> files;  // what, where: the texts, the history...
    std::vector<std::string> boxes;  // each link box seen: its path and whether it could be opened
    std::string link;                // the box in use and its version, or what kept it from use
    std::string esc;                 // "connected", "holds only its loader", "not answering"...
    bool settingsRead = false;
    ParamSet settings;               // the ESC's set as last read (settingsRead)
    std::vector<std::string> frames; // oldest first, as --trace prints them
    std::vector<HistoryItem> history;
};

// The report, with WithoutPrivateNames applied to all of it.
class HidLibrary;

// The libraries both reports name: the HID library's version as it answers
// ("0.13", "(debug)" for a debug build, "(version unknown)"), nlohmann/json's.
std::string HidLibraryVersion(HidLibrary& hid);
std::string JsonLibraryVersion();

// What the engine's state says of the ESC, in the report's words.
std::string EscStateText(const EngineState& state);

std::string ComposeSupportReport(const ReportFacts& facts, const SystemIdentity& who);

// text with the home folder as "~" and the user's and host's names, where
// they stand as words, as "<user>" and "<host>".
std::string WithoutPrivateNames(const std::string& text, const SystemIdentity& who);

}  // namespace quorvex
