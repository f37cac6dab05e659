/*
 * Builds the system description from the version ntdll gives and the processor architecture, then
 * adds the user, host and home folder, converted from wide text to UTF-8. A name whose call fails
 * stays empty, while the version falls back to plain "Windows".
 */
#include "base/system_identity.h"

#include <windows.h>

#include <cstdlib>
#include <filesystem>

#include "base/file_path.h"

namespace quorvex {
namespace {

std::string Utf8(const wchar_t* text) { return Utf8FromPath(std::filesystem::path(text)); }

// The version Windows reports to ntdll's callers; GetVersionEx lies to
// programs without a manifest.
std::string WindowsVersion() {
    using RtlGetVersionCall = LONG(WINAPI*)(OSVERSIONINFOW*);
    // ntdll is already loaded in every Windows process, and this call takes no reference, so there
    // is nothing to free.
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    if (ntdll == nullptr) return "Windows";
    const auto call = reinterpret_cast<RtlGetVersionCall>(
        reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlGetVersion")));
    OSVERSIONINFOW info{};
    // The call needs the structure's size filled in beforehand; a status other than 0 means that
    // it failed.
    info.dwOSVersionInfoSize = sizeof info;
    if (call == nullptr || call(&info) != 0) return "Windows";
    return "Windows " + std::to_string(info.dwMajorVersion) + "." + std::to_string(info.dwMinorVersion) +
           " build " + std::to_string(info.dwBuildNumber);
}

}  // namespace

SystemIdentity ThisSystem() {
    SystemIdentity who;
    who.os = WindowsVersion();
    SYSTEM_INFO system{};
    ::GetNativeSystemInfo(&system);
    who.os += system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ? " x64"
              : system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_ARM64 ? " arm64"
                                                                                : "";
    wchar_t name[256];
    DWORD length = DWORD(std::size(name));
    if (::GetUserNameW(name, &length)) who.user = Utf8(name);
    // length goes in as the buffer's capacity and comes back as the length of the name, so it must
    // be set to 256 again before the second call.
    length = DWORD(std::size(name));
    if (::GetComputerNameW(name, &length)) who.host = Utf8(name);
    if (const wchar_t* profile = ::_wgetenv(L"USERPROFILE"); profile && *profile) who.home = Utf8(profile);
    while (!who.home.empty() && (who.home.back() == '\\' || who.home.back() == '/')) who.home.pop_back();
    return who;
}

}  // namespace quorvex
