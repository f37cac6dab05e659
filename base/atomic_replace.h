// The platform half of WriteFileAtomically and WriteNewFileAtomically
// (atomic_file_<platform>.cpp): puts a file holding bytes at target, a path
// that is no folder, so that a reader sees either the old or the new file.
// With replace false an existing name is left alone: false with taken set.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quorvex {

bool PlaceFileAtomically(const std::filesystem::path& target, std::string_view bytes, bool replace,
                         bool& taken, std::string& error);

// A name beside target that no other writer picks: the process id and a
// counter of this process.
std::filesystem::path TempPathBeside(const std::filesystem::path& target, long processId);

}  // namespace quorvex
