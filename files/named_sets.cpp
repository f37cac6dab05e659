/*
 * Keeps parameter documents under names the user picks, one file a set, in a folder the caller
 * passes. Saving, reading and deleting put the name through SetNameProblem before NamedSetPath
 * turns it into a path, and the listing leaves out files whose names fail the same test, so a
 * listed set can be addressed by its name. An empty folder string stands for no known folder. No
 * state is kept between calls; each one goes to the disk.
 */
#include "files/named_sets.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "base/atomic_file.h"
#include "base/file_path.h"
#include "base/time_text.h"
#include "files/user_folders.h"

namespace quorvex {
namespace {

constexpr const char* kSetExtension = ".json";

// Device names Windows keeps for itself, whatever follows a dot.
bool DeviceName(const std::string& name) {
    // Only the part before the first dot counts, so "con.txt" is refused as CON. With no dot, find
    // gives npos and substr takes the whole name.
    std::string stem = name.substr(0, name.find('.'));
    std::transform(stem.begin(), stem.end(), stem.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL"};
    for (const char* device : kDevices)
        if (stem == device) return true;
    // COM1 to COM9 and LPT1 to LPT9 match; "COM10" has five characters and passes.
    return stem.size() == 4 && (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0) &&
           stem[3] >= '1' && stem[3] <= '9';
}

// The file's last change as local "YYYY-MM-DD HH:MM", "" when unknown.
std::string ChangeTime(const std::filesystem::path& path) {
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(path, ec);
    if (ec) return {};
    // The file clock's epoch is the library's own: go through "now" on both clocks.
    const auto system = std::chrono::system_clock::now() +
                        std::chrono::duration_cast<std::chrono::system_clock::duration>(
                            written - std::filesystem::file_time_type::clock::now());
    return LocalMinuteText(std::chrono::system_clock::to_time_t(system));
}

}  // namespace

// Returns "" for a usable name, else the sentence to show. The Windows rules hold on every
// platform. Refusing separators, colons and a leading dot (thus "..") keeps the path built from a
// name directly inside the folder.
std::string SetNameProblem(const std::string& name) {
    // Must come first: front() and back() below need a name that is not empty.
    if (name.empty()) return "A set needs a name.";
    if (name.size() > kMaxSetNameBytes)
        return "A set's name may be at most " + std::to_string(kMaxSetNameBytes) + " bytes long.";
    if (name.front() == '.') return "A set's name may not begin with a dot.";
    if (name.back() == '.' || name.back() == ' ')
        return "A set's name may not end with a dot or a blank.";
    for (const char c : name) {
        // Through unsigned char the bytes of UTF-8 letters are 0x80 and up; as signed char they
        // would be negative and count as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\') return "A set's name may not hold / or \\.";
        if (u < 0x20 || u == 0x7F) return "A set's name may not hold control characters.";
        if (std::string("<>:\"|?*").find(c) != std::string::npos)
            return "A set's name may not hold any of < > : \" | ? *.";
    }
    if (DeviceName(name)) return "\"" + name + "\" is a device name and cannot name a set.";
    return {};
}

std::string NamedSetsFolder() {
    const std::string data = UserDataFolder();
    // Without the test for empty, the result would be "sets" relative to the working directory.
    return data.empty() ? std::string() : Utf8FromPath(PathFromUtf8(data) / "sets");
}

std::string NamedSetPath(const std::string& folder, const std::string& name) {
    // The ending is appended, not swapped in, so "v1.2" becomes "v1.2.json", and stem() in
    // ListNamedSets gives "v1.2" back. The name is not checked here; callers do that first.
    return Utf8FromPath(PathFromUtf8(folder) / PathFromUtf8(name + kSetExtension));
}

// A folder that is missing or cannot be opened gives an empty list, not an error.
std::vector<NamedSetEntry> ListNamedSets(const std::string& folder) {
    std::vector<NamedSetEntry> sets;
    if (folder.empty()) return sets;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(PathFromUtf8(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::filesystem::path& path = it->path();
        if (Utf8FromPath(path.extension()) != kSetExtension) continue;
        // A separate code, because ec steers the loop: one entry whose type cannot be read must
        // not end the walk.
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        NamedSetEntry entry;
        entry.name = Utf8FromPath(path.stem());
        if (!SetNameProblem(entry.name).empty()) continue;
        entry.path = Utf8FromPath(path);
        entry.time = ChangeTime(path);
        ParamDocument read;
        std::string error;
        // A file that does not parse stays in the list, with readable false and kind 0, and can
        // still be deleted by name.
        entry.readable = ReadParamDocument(entry.path, read, error);
        entry.kind = entry.readable ? read.kind : 0;
        sets.push_back(std::move(entry));
    }
    // Orders by bytes, so "Zebra" comes before "apple".
    std::sort(sets.begin(), sets.end(),
              [](const NamedSetEntry& a, const NamedSetEntry& b) { return a.name < b.name; });
    return sets;
}

// The text is stored as given, without being parsed. exists turns true only when replace is false
// and the name is taken, so a caller can tell that case from other failures and ask before
// replacing.
bool SaveNamedSet(const std::string& folder, const std::string& name, const std::string& text,
                  bool replace, bool& exists, std::string& error) {
    exists = false;
    if (const std::string problem = SetNameProblem(name); !problem.empty()) {
        error = problem;
        return false;
    }
    if (folder.empty()) {
        error = "No per-user data folder is known (from " + UserDataFolderSource() +
                "), so there is no folder for the sets.";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(PathFromUtf8(folder), ec);
    if (ec) {
        error = "Cannot create the folder " + folder + " (" + ec.message() + ").";
        return false;
    }
    const std::string path = NamedSetPath(folder, name);
    if (replace) return WriteFileAtomically(path, text, error);
    // Creating and testing for an existing file are left to one call; a separate check beforehand
    // could be outdated by the time of the write.
    if (WriteNewFileAtomically(path, text, exists, error)) return true;
    if (exists) error = "A set named \"" + name + "\" exists already.";
    return false;
}

bool ReadNamedSet(const std::string& folder, const std::string& name, StoredSet& set,
                  std::string& error) {
    if (const std::string problem = SetNameProblem(name); !problem.empty()) {
        error = problem;
        return false;
    }
    const std::string path = NamedSetPath(folder, name);
    std::error_code ec;
    if (folder.empty() || !std::filesystem::exists(PathFromUtf8(path), ec)) {
        error = "There is no set named \"" + name + "\".";
        return false;
    }
    // A set may name only some parameters (one written by hand): it is
    // written onto what the ESC holds, and its reply is whole only when
    // the set holds every byte.
    ParamDocument doc;
    if (!ReadParamDocument(path, doc, error)) return false;
    StoredSet read;
    read.path = path;
    read.kind = doc.kind;
    // An empty reply tells the caller that the set is partial and has to be applied through its
    // document. This needs doc intact, so it comes before the move below.
    if (!DocumentReply(doc, read.reply)) read.reply.clear();
    read.document = std::move(doc);
    // The caller's set changes only here, once everything has been read.
    set = std::move(read);
    return true;
}

bool DeleteNamedSet(const std::string& folder, const std::string& name, std::string& error) {
    if (const std::string problem = SetNameProblem(name); !problem.empty()) {
        error = problem;
        return false;
    }
    const std::string path = NamedSetPath(folder, name);
    std::error_code ec;
    // Asks for a regular file because remove() would also take an empty folder of that name.
    if (folder.empty() || !std::filesystem::is_regular_file(PathFromUtf8(path), ec)) {
        error = "There is no set named \"" + name + "\".";
        return false;
    }
    // remove() returns false without an error code when the file vanished since the check; the
    // message then carries no reason.
    if (!std::filesystem::remove(PathFromUtf8(path), ec) || ec) {
        error = "Cannot delete " + path + (ec ? " (" + ec.message() + ")." : ".");
        return false;
    }
    return true;
}

}  // namespace quorvex
