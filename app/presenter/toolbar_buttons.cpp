#include "app/presenter/toolbar_buttons.h"

#include "panel/control_ids.h"

namespace quorvex {
namespace {

constexpr ToolbarButton kButtons[] = {
    {"English.bmp", ids::kCmdEnglish},
    {"Chinese.bmp", ids::kCmdChinese},
    {"ImportData.bmp", ids::kCmdExportData},
    {"ExportData.bmp", ids::kCmdImportData},
    {"Restore.bmp", ids::kCmdRestore},
    {"Exit.bmp", ids::kCmdExit},
};

// The string table: a prompt line, a line break, the tip.  The language
// file's tips replace these once a language is applied.
struct StringEntry {
    int id;
    const char* text;
};
constexpr StringEntry kStringTable[] = {
    {ids::kCmdEnglish, "Switch the texts to English\nShow the texts in English"},
    {ids::kCmdChinese, "Switch the texts to Chinese\nShow the texts in Chinese"},
    {ids::kCmdExportData, "Save the panel's selections to a file\nSave the panel's settings to a parameter file"},
    {ids::kCmdImportData, "Load the panel's selections from a file\nLoad the panel's settings from a parameter file"},
    {ids::kCmdRestore, "Write the default parameters to the ESC\nRestore Default Data: write the factory settings of this kind to the ESC"},
    {ids::kCmdExit, "Quit the application\nClose the program"},
};

constexpr std::size_t kMaxTipLength = 79;  // the tip field holds 80 characters with the terminator

}  // namespace

std::span<const ToolbarButton> ToolbarButtons() { return kButtons; }

std::string BuiltInToolTip(int command) {
    if (command == 0) return {};
    for (const StringEntry& entry : kStringTable) {
        if (entry.id != command) continue;
        std::string text = entry.text;
        const std::size_t lineBreak = text.find('\n');
        if (lineBreak != std::string::npos) text = text.substr(lineBreak + 1);
        return text.substr(0, kMaxTipLength);
    }
    return {};
}

}  // namespace quorvex
