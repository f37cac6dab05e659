// The words of an import that leaves lists of the panel empty: which lists,
// and the position the file gives against the items each list has.
#pragma once

#include <string>
#include <vector>

#include "i18n/language_file.h"

namespace quorvex {

// A list an import left empty, under the caption the panel shows.
struct EmptiedListShown {
    std::string caption;
    int position;  // the file's position, -1 for none
    int items;     // the list's number of items
};

// The outcome of loading path when it left lists empty, in texts' language
// (its English default where the file lacks a key); "" when lists is empty.
std::string EmptiedListsText(const LanguageFile& texts, const std::string& path,
                             const std::vector<EmptiedListShown>& lists);

}  // namespace quorvex
