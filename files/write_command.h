// What wrote an ESC's settings: the command a write carries from the one who
// started it to its read-back and into the history.  One table gives each
// its stable name (the files and the command line's JSON) and the key and
// English text of its label (what the window and the command line's text
// output show).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quorvex {

class LanguageFile;

enum class WriteCommand : std::uint8_t {
    Unknown,              // a name this version does not know (a newer tool's)
    SendSetting,          // the window's Send Setting: the panel's values
    RestoreDefaults,      // Restore Default Data, the command line's restore
    Write,                // the command line's write, and write --from FILE
    ApplySet,             // a named set: the window's Apply Set, the command line's apply
    ImportSend,           // the command line's import --send
    RestoreBackup,        // an update backup written back
    RestoreHistory,       // a history entry written back
    Undo,                 // the set kept before the newest write, written back
    SettingsAfterUpdate,  // the settings saved before an update, offered after it
    FirmwareUpdate,       // what an update backup is kept before
};

struct WriteCommandRow {
    WriteCommand command;
    const char* name;       // stable: written into files, never translated
    const char* labelKey;   // language.ini key of the label
    const char* english;    // the label when the file lacks the key
};

// Every command but Unknown, once.
std::span<const WriteCommandRow> WriteCommandTable();

// The stable name; "" for Unknown.
const char* WriteCommandName(WriteCommand command);
// The command a file names, older names included ("restore", the command
// line's name for Restore Default Data); Unknown for any other.
WriteCommand WriteCommandNamed(std::string_view name);
// The label in the language texts are in, else the English one; for
// Unknown, name as the file gave it ("" when none).
std::string WriteCommandLabel(const LanguageFile& texts, WriteCommand command,
                              const std::string& name = "");

// The English label, for the English sentences of the core's reasons.
std::string WriteCommandEnglishLabel(WriteCommand command, const std::string& name = "");

// A write that puts back settings kept earlier (a backup, an entry of the
// history), whose read-back is checked against them.
bool WritesBackKeptSettings(WriteCommand command);

}  // namespace quorvex
