// The user's Documents folder, where a report is first offered to go.
#pragma once

#include <string>

namespace quorvex::win {

// The folder as UTF-8, "" when the shell knows none.
std::string DocumentsFolder();

}  // namespace quorvex::win
