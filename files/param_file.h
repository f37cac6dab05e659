// The 15-byte parameter file: the selected positions of fifteen lists
// (0xFF for no selection), no header, extension ".cfg".
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "files/param_set.h"
#include "params/param_id.h"

namespace quorvex {

using ParamFile = std::array<std::uint8_t, 15>;
// The byte of a list without a selected item.
constexpr std::uint8_t kNoFilePosition = 0xFF;

// The list parameter carried at each offset of the file.
const std::array<ParamId, 15>& ParamFileLists();
// The positions a parameter set holds for the fifteen lists, as a panel
// showing it would give them (0xFF for a list the set lacks or leaves without one).
ParamFile ParamFileOf(const ParamSet& set);
// A list and the position the file holds for it (-1: none).
struct FilePosition {
    ParamId list;
    int position;
};
// The positions a file gives: offsets 0..10 always; 11..13 when the last
// parameter reply had 14 or 16 bytes, else offset 14 for a kind that has a
// BEC voltage parameter.
std::vector<FilePosition> AppliedPositions(const ParamFile& file, std::uint8_t kind,
                                           std::uint8_t paramReplyLength);
// A list a file leaves without a selection: the position the file gives
// (-1 for none) and how many items the list has.
struct EmptiedList {
    ParamId list;
    int position;
    int items;
};
// The positions of applied that fall outside their lists, in order;
// itemCount gives the number of items of a list.
std::vector<EmptiedList> ListsLeftEmpty(const std::vector<FilePosition>& applied,
                                        const std::function<int(ParamId)>& itemCount);
// Selects the file's positions in a parameter set (its kind and reply length
// decide); a position outside a list's items leaves it without one.
void ApplyParamFile(const ParamFile& file, ParamSet& set);
// "abc", "abc.cfg", "abc.txt" in a folder all give "<folder>/abc.cfg": only
// the last extension is replaced.  "" when the path names no file.
std::string ExportFileName(const std::string& chosenPath);

enum class ParamFileRead { Ok, CannotOpen, WrongSize };
// Ok with file filled; CannotOpen (missing, unreadable, or no regular file:
// a folder, named pipe or device is never opened) or WrongSize (not exactly
// 15 bytes; at most 16 are read) leave file unchanged.
ParamFileRead ReadParamFile(const std::string& path, ParamFile& file);
// Replaces the file atomically; false with a one-sentence reason in error,
// the previous file then left as it was.
bool WriteParamFile(const std::string& path, const ParamFile& file, std::string& error);

}  // namespace quorvex
