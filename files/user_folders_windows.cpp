// Known folders of the shell on Windows: settings under the roaming
// %APPDATA%, update backups under the machine's own %LOCALAPPDATA%.
#include <windows.h>
#include <shlobj.h>

#include <filesystem>

#include "base/file_path.h"
#include "files/user_folders.h"

namespace quorvex {
namespace {

// The shell allocates the path, and the caller must free it whether the call succeeded or not;
// CoTaskMemFree accepts null. The result is "" when the shell gives no folder.
std::string KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR folder = nullptr;
    std::string result;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &folder)) && folder != nullptr)
        result = Utf8FromPath(std::filesystem::path(folder) / L"quorvex");
    ::CoTaskMemFree(folder);
    return result;
}

}  // namespace

std::string UserConfigFolder() { return KnownFolder(FOLDERID_RoamingAppData); }

std::string UserDataFolder() { return KnownFolder(FOLDERID_LocalAppData); }

std::string UserDataFolderSource() { return "the shell's local application data folder"; }

std::string ExecutableFolder() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return {};
        // A path that does not fit is cut and the returned length equals the buffer size, so only
        // a smaller length proves it whole.
        if (length < name.size()) {
            name.resize(length);
            break;
        }
        // The buffer doubles from 260 until it has reached the longest path Windows allows, which
        // keeps the loop finite.
        if (name.size() >= 32768) return {};
        name.resize(name.size() * 2);
    }
    return Utf8FromPath(std::filesystem::path(name).parent_path());
}

}  // namespace quorvex
