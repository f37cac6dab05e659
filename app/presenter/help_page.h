// The help page as the window shows it: the installed HTML file with the
// folders it names filled in ({backups}, {history}, {sets}, {language}).
#pragma once

#include <optional>
#include <string>

namespace quorvex {

struct HelpFolders {
    std::string backups, history, sets, languageFile;
};

// The page file under folder: help/help_zh.html for Chinese, else help/help_en.html.
std::string HelpFileOf(const std::string& folder, bool chinese);

// The filled page; none when the file is missing, unreadable or larger than
// a help page is (256 KiB).  A folder that is not known shows as "?".
std::optional<std::string> FilledHelpPage(const std::string& file, const HelpFolders& folders);

}  // namespace quorvex
