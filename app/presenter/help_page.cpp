/*
 * Finds the help page for a language and fills its folder placeholders. FilledHelpPage reads the
 * file within a size limit, then replaces one placeholder after another with an HTML-escaped path.
 */
#include "app/presenter/help_page.h"

#include "base/bounded_read.h"

namespace quorvex {
namespace {

constexpr std::size_t kMaxHelpBytes = 256 * 1024;  // a help page, not whatever lies there

// Paths go into HTML, where a folder such as "R&D" would otherwise be read as markup; it becomes
// "R&amp;D".
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

void ReplaceAll(std::string& page, const std::string& key, const std::string& value) {
    // The search goes on behind the inserted value, so a value that contains its own key cannot
    // loop forever.
    for (std::size_t at = page.find(key); at != std::string::npos; at = page.find(key, at + value.size()))
        page.replace(at, key.size(), value);
}

}  // namespace

std::string HelpFileOf(const std::string& folder, bool chinese) {
    const std::string name = chinese ? "help/help_zh.html" : "help/help_en.html";
    if (folder.empty()) return name;
    const char last = folder.back();
    // A folder that already ends in either kind of slash gets no second one; an empty folder
    // leaves the name relative.
    return folder + (last == '/' || last == '\\' ? "" : "/") + name;
}

std::optional<std::string> FilledHelpPage(const std::string& file, const HelpFolders& folders) {
    std::string page;
    if (!ReadRegularFile(file, kMaxHelpBytes, page).ok()) return std::nullopt;
    const auto shown = [](const std::string& path) { return Escaped(path.empty() ? std::string("?") : path); };
    ReplaceAll(page, "{backups}", shown(folders.backups));
    ReplaceAll(page, "{history}", shown(folders.history));
    ReplaceAll(page, "{sets}", shown(folders.sets));
    ReplaceAll(page, "{language}", shown(folders.languageFile));
    return page;
}

}  // namespace quorvex
