/*
 * Translates between a write command, its stable name in files and its label, using one table for
 * both directions. Lookups by command go through RowOf, and a command without a row falls back to
 * an empty name or to the caller's own text. Names are matched exactly, first against the table
 * and then against the old names.
 */
#include "files/write_command.h"

#include <array>

#include "i18n/language_file.h"

namespace quorvex {
namespace {

// The array size must equal the number of rows: a missing row would be zero-filled, so its command
// would read as Unknown and its name would be a null pointer that WriteCommandNamed then compares
// with.
constexpr std::array<WriteCommandRow, 10> kRows{{
    {WriteCommand::SendSetting, "send-setting", "cmdSendSetting", "Send Setting"},
    {WriteCommand::RestoreDefaults, "restore-defaults", "cmdRestoreDefaults", "Restore Default Data"},
    {WriteCommand::Write, "write", "cmdWrite", "write"},
    {WriteCommand::ApplySet, "apply", "cmdApplySet", "Apply Set"},
    {WriteCommand::ImportSend, "import-send", "cmdImportSend", "import and send"},
    {WriteCommand::RestoreBackup, "restore-backup", "cmdRestoreBackup", "backup written back"},
    {WriteCommand::RestoreHistory, "restore-history", "cmdRestoreHistory", "history entry written back"},
    {WriteCommand::Undo, "undo", "cmdUndo", "Undo"},
    {WriteCommand::SettingsAfterUpdate, "settings-after-update", "cmdSettingsAfterUpdate",
     "settings written back after an update"},
    {WriteCommand::FirmwareUpdate, "update", "cmdFirmwareUpdate", "firmware update"},
}};

// Names files of older versions hold for a command of the table.
struct OldName {
    const char* name;
    WriteCommand command;
};
// Used for reading only: "restore" gives RestoreDefaults, whose name is then written as
// "restore-defaults".
constexpr OldName kOldNames[] = {
    {"restore", WriteCommand::RestoreDefaults},
};

// Gives null for Unknown, which has no row, so callers must test the result.
const WriteCommandRow* RowOf(WriteCommand command) {
    for (const WriteCommandRow& row : kRows)
        if (row.command == command) return &row;
    return nullptr;
}

}  // namespace

std::span<const WriteCommandRow> WriteCommandTable() { return kRows; }

const char* WriteCommandName(WriteCommand command) {
    const WriteCommandRow* row = RowOf(command);
    return row != nullptr ? row->name : "";
}

WriteCommand WriteCommandNamed(std::string_view name) {
    for (const WriteCommandRow& row : kRows)
        if (name == row.name) return row.command;
    for (const OldName& old : kOldNames)
        if (name == old.name) return old.command;
    return WriteCommand::Unknown;
}

std::string WriteCommandLabel(const LanguageFile& texts, WriteCommand command, const std::string& name) {
    const WriteCommandRow* row = RowOf(command);
    if (row == nullptr) return name;
    std::string label = texts.Text(row->labelKey);
    // An empty text counts as a missing one, so the label falls back to English.
    return label.empty() ? row->english : label;
}

std::string WriteCommandEnglishLabel(WriteCommand command, const std::string& name) {
    const WriteCommandRow* row = RowOf(command);
    return row != nullptr ? row->english : name;
}

// The table holds no flag for this, so a new command that puts back kept settings must be added
// here by hand.
bool WritesBackKeptSettings(WriteCommand command) {
    return command == WriteCommand::RestoreBackup || command == WriteCommand::RestoreHistory ||
           command == WriteCommand::Undo || command == WriteCommand::SettingsAfterUpdate;
}

}  // namespace quorvex
