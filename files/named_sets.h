// Parameter sets kept under a name the user gives: one parameter document
// (the one read --json prints) per set, NAME.json in UserDataFolder()/sets.
// A name never leads outside that folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/stored_set.h"

namespace quorvex {

constexpr std::size_t kMaxSetNameBytes = 64;

// "" when name may name a set, else why not, one sentence: empty, too long,
// a path separator, a control character or one a file name cannot hold on
// Windows, a leading dot, a trailing dot or blank, or a device name.
std::string SetNameProblem(const std::string& name);

// UserDataFolder()/sets, "" when no data folder is known.
std::string NamedSetsFolder();
// folder/NAME.json for a name SetNameProblem accepts.
std::string NamedSetPath(const std::string& folder, const std::string& name);

struct NamedSetEntry {
    std::string name;
    std::string path;
    std::string time;        // last saved, "YYYY-MM-DD HH:MM" local time, "" when unknown
    std::uint8_t kind = 0;   // the document's ESC kind
    bool readable = false;   // false: not a parameter document (kind 0)
};
// Every NAME.json of folder whose name is a valid set name, sorted by name;
// empty when the folder does not exist.
std::vector<NamedSetEntry> ListNamedSets(const std::string& folder);

// Writes the parameter document text as set name in folder (created when
// missing), atomically.  An existing set is replaced only with replace; else
// false with exists set.  False with a one-sentence reason in error.
bool SaveNamedSet(const std::string& folder, const std::string& name, const std::string& text,
                  bool replace, bool& exists, std::string& error);
// Reads set name of folder: its kind, its document, and every parameter
// byte when it holds them all (else reply is empty).  False with a
// one-sentence reason (no such set, not a parameter document) in error.
bool ReadNamedSet(const std::string& folder, const std::string& name, StoredSet& set,
                  std::string& error);
// Removes set name of folder; false with a one-sentence reason in error.
bool DeleteNamedSet(const std::string& folder, const std::string& name, std::string& error);

}  // namespace quorvex
