// Atomic replacement: the new content goes to a temporary file beside the
// target and then takes the target's place (atomic_file_<platform>.cpp), so
// that a reader sees either the old or the new file, never a half-written one.
#include "base/atomic_file.h"

#include <atomic>
#include <filesystem>
#include <system_error>

#include "base/atomic_replace.h"
#include "base/bounded_read.h"
#include "base/file_path.h"

namespace quorvex {
namespace {

namespace fs = std::filesystem;

// A symbolic link is followed so that the file it names is replaced, not the link.
fs::path ResolveTarget(const std::string& path) {
    std::error_code ec;
    fs::path target = PathFromUtf8(path);
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) return resolved;
    }
    return target;
}

}  // namespace

fs::path TempPathBeside(const fs::path& target, long processId) {
    static std::atomic<unsigned> counter{0};
    fs::path temp = target;
    temp += ".tmp-" + std::to_string(processId) + "-" + std::to_string(counter++);
    return temp;
}

namespace {

bool Place(const std::string& path, std::string_view bytes, bool replace, bool& taken,
           std::string& error) {
    error.clear();
    taken = false;
    if (path.empty()) {
        error = "No file name was given.";
        return false;
    }
    const fs::path target = ResolveTarget(path);
    std::error_code ec;
    if (fs::is_directory(target, ec)) {
        error = "Cannot write " + Utf8FromPath(target) + ": it is a folder.";
        return false;
    }
    return PlaceFileAtomically(target, bytes, replace, taken, error);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    bool taken = false;
    return Place(path, bytes, true, taken, error);
}

bool WriteNewFileAtomically(const std::string& path, std::string_view bytes, bool& taken,
                            std::string& error) {
    return Place(path, bytes, false, taken, error);
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes) {
    return ReadRegularFile(path, maxBytes, bytes).ok();
}

}  // namespace quorvex
