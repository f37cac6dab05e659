// The access keys of the menu's captions: Alt and the underlined letter
// opens a drop-down menu, the letter alone picks an entry in it.  The same
// letter in both languages, as menus in Chinese show theirs in brackets.
#pragma once

#include <string>

namespace quorvex {

// caption with letter marked as its access key by a '&' before it: where the
// caption holds the letter (either case, a word's first letter first), else
// after the caption in brackets ("文件(&F)"), before any dots it ends in.  A caption that marks a key of
// its own keeps it; an empty one stays empty.
std::string WithMnemonic(const std::string& caption, char letter);

// The caption as text outside a menu: "(&F)" after it and a single '&' taken
// out, "&&" read as '&'.
std::string WithoutMnemonic(const std::string& caption);

}  // namespace quorvex
