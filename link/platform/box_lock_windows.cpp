// The box's lock on Windows: a named mutex per box path, which exists as long
// as a handle to it is open (the system closes it when the process ends).
// The holder file lies in the user's temporary folder.
#include <windows.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/atomic_file.h"
#include "base/file_path.h"
#include "link/platform/box_lock.h"

namespace quorvex {

struct BoxLock::State {
    HANDLE mutex = nullptr;
    std::string holderFile;
    std::string holderText;
};

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(PathFromUtf8(path), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str().substr(0, 256);
}

std::string ProgramName() {
    wchar_t module[MAX_PATH] = {};
    const DWORD n = ::GetModuleFileNameW(nullptr, module, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return "quorvex";
    return Utf8FromPath(std::filesystem::path(module).stem());
}

// "Local\quorvex-box-" and the path with every character outside [A-Za-z0-9]
// as "_" (a backslash would name a namespace), cut to the name's limit.
std::wstring MutexName(const std::string& path) {
    std::wstring name = L"Local\\quorvex-box-";
    for (char c : path) name += std::isalnum(static_cast<unsigned char>(c)) ? wchar_t(c) : L'_';
    if (name.size() > MAX_PATH - 1) name.resize(MAX_PATH - 1);
    return name;
}

// Windows compares interface paths ignoring case (a notice may spell the
// path otherwise than SetupAPI does): so do the mutex and holder file names.
std::string LowerAscii(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::string BoxLockFolder() {
    wchar_t temp[MAX_PATH + 1] = {};
    const DWORD n = ::GetTempPathW(MAX_PATH + 1, temp);
    if (n == 0 || n > MAX_PATH) return {};
    std::filesystem::path folder = std::filesystem::path(temp) / "quorvex";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return ec ? std::string() : Utf8FromPath(folder);
}

BoxLock::BoxLock() : state_(std::make_unique<State>()) {}

BoxLock::~BoxLock() {
    if (state_->mutex == nullptr) return;
    if (!state_->holderFile.empty() && ReadText(state_->holderFile) == state_->holderText) {
        std::error_code ec;
        std::filesystem::remove(PathFromUtf8(state_->holderFile), ec);
    }
    ::CloseHandle(state_->mutex);
}

bool BoxLock::Held() const { return state_->mutex != nullptr; }

bool BoxLock::Acquire(const std::string& spelledPath, std::string& busy) {
    busy.clear();
    const std::string path = LowerAscii(spelledPath);
    if (state_->mutex != nullptr) return true;
    HANDLE mutex = ::CreateMutexW(nullptr, FALSE, MutexName(path).c_str());
    if (mutex == nullptr) return true;  // no mutex: nothing to guard with
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(mutex);
        const std::string folder = BoxLockFolder();
        busy = BusyText(folder.empty() ? std::string() : ReadText(BoxHolderFile(folder, path)));
        return false;
    }
    state_->mutex = mutex;
    const std::string folder = BoxLockFolder();
    if (folder.empty()) return true;
    state_->holderFile = BoxHolderFile(folder, path);
    state_->holderText = std::to_string(::GetCurrentProcessId()) + " " + ProgramName() + "\n";
    std::string error;
    if (!WriteFileAtomically(state_->holderFile, state_->holderText, error)) state_->holderFile.clear();
    return true;
}

}  // namespace quorvex
