#include "winapp/documents_folder_windows.h"

#include <windows.h>

#include <shlobj.h>

#include "winapp/wide_text_windows.h"

namespace quorvex::win {

std::string DocumentsFolder() {
    PWSTR folder = nullptr;
    std::string path;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &folder)) && folder != nullptr)
        path = Narrow(std::wstring(folder));
    CoTaskMemFree(folder);
    return path;
}

}  // namespace quorvex::win
