// The platform half of WriteFileAtomically (atomic_file_<platform>.cpp):
// replaces target, a path that is no folder, by a file holding bytes, so that
// a reader sees either the old or the new file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quorvex {

bool ReplaceFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                           std::string& error);

// A name beside target that no other writer picks: the process id and a
// counter of this process.
std::filesystem::path TempPathBeside(const std::filesystem::path& target, long processId);

}  // namespace quorvex
