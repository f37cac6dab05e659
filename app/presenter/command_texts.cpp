#include "app/presenter/command_texts.h"

#include <string>

#include "app/presenter/menu_mnemonics.h"
#include "i18n/language_file.h"
#include "panel/control_ids.h"

namespace quorvex {
namespace {

struct CommandTip {
    int command;
    const char* key;
};

constexpr CommandTip kCommandTips[] = {
    {ids::kCmdEnglish, "tipEnglish"},  {ids::kCmdChinese, "tipChinese"},
    {ids::kCmdExportData, "tipExport"}, {ids::kCmdImportData, "tipImport"},
    {ids::kCmdRestore, "tipRestore"},  {ids::kCmdExit, "tipExit"},
};

// Exit's position among the built File entries, counted from 0.
constexpr int kFileMenu = 0;
constexpr int kExitItem = 4;

}  // namespace

void ApplyCommandTexts(const LanguageFile& texts, ControlView& view) {
    const std::string exit = texts.Text("exit");
    view.SetMenuCaption(kFileMenu, kExitItem, WithMnemonic(exit.empty() ? "Exit" : exit, 'X'));
    for (const CommandTip& tip : kCommandTips) view.SetCommandTip(tip.command, texts.Text(tip.key));
}

}  // namespace quorvex
