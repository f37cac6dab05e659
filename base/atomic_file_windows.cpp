// Atomic replacement on Windows: the temporary file is written and flushed,
// then MoveFileExW with MOVEFILE_REPLACE_EXISTING renames it over the target
// (a rename within one volume, so readers see the old or the new file) and
// MOVEFILE_WRITE_THROUGH returns only once the move is on the disk.  A plain
// rename() refuses an existing target here.
#include <windows.h>

#include "base/atomic_replace.h"
#include "base/file_path.h"
#include "base/windows_error.h"

namespace quorvex {
namespace {

namespace fs = std::filesystem;

std::string Reason(const char* what, const fs::path& name, DWORD code) {
    return std::string(what) + " " + Utf8FromPath(name) + ": " + WindowsErrorText(code) + ".";
}

// A device (NUL, COM1, a pipe) keeps its place; only a disk file is replaced.
bool IsDiskFile(const fs::path& target) {
    const HANDLE file = ::CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return true;  // the move reports what is wrong
    const bool disk = ::GetFileType(file) == FILE_TYPE_DISK;
    ::CloseHandle(file);
    return disk;
}

bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

}  // namespace

bool PlaceFileAtomically(const fs::path& target, std::string_view bytes, bool replace, bool& taken,
                         std::string& error) {
    taken = false;
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    const bool replacing = attributes != INVALID_FILE_ATTRIBUTES;
    if (!replace && replacing) {
        taken = true;
        error = "Cannot write " + Utf8FromPath(target) + ": it exists already.";
        return false;
    }
    if (replacing && !IsDiskFile(target)) {
        error = "Cannot write " + Utf8FromPath(target) + ": it is not a regular file.";
        return false;
    }
    // A file the user made read-only stays as it is.
    if (replacing && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        error = "Cannot write " + Utf8FromPath(target) + ": it is read-only.";
        return false;
    }

    const fs::path temp = TempPathBeside(target, static_cast<long>(::GetCurrentProcessId()));
    const HANDLE file = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = Reason("Cannot create a temporary file beside", target, ::GetLastError());
        return false;
    }
    DWORD code = 0;
    if (!WriteAll(file, bytes) || !::FlushFileBuffers(file)) code = ::GetLastError();
    if (!::CloseHandle(file) && code == 0) code = ::GetLastError();
    // Without MOVEFILE_REPLACE_EXISTING the move refuses a name that another
    // writer took meanwhile.
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (code == 0 && !::MoveFileExW(temp.c_str(), target.c_str(), flags)) code = ::GetLastError();
    if (code != 0) {
        ::DeleteFileW(temp.c_str());
        taken = !replace && (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS);
        error = Reason("Cannot write", target, code);
        return false;
    }
    return true;
}

}  // namespace quorvex
