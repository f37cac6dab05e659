/*
 * Makes the tests' temporary folders by trying numbered names and changes the environment through
 * the C runtime.
 */
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "base/file_path.h"
#include "support/test_platform.h"

namespace quorvex::test {

std::string MakeTempFolder(const std::string& stem) {
    // Counts on across calls, so two calls within one clock tick still differ.
    static unsigned counter = 0;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::filesystem::path folder =
            base / (stem + "-" + std::to_string(::GetCurrentProcessId()) + "-" +
                    std::to_string(::GetTickCount()) + "-" + std::to_string(counter++));
        // create_directory returns false for a folder that already exists, so only a newly made
        // one is handed out.
        std::error_code ec;
        if (std::filesystem::create_directory(folder, ec)) return Utf8FromPath(folder);
    }
    throw std::runtime_error("no temporary folder could be made");
}

void SetEnvironment(const std::string& name, const std::string& value) {
    ::_putenv_s(name.c_str(), value.c_str());
}

// An empty value makes _putenv_s remove the variable.
void UnsetEnvironment(const std::string& name) { ::_putenv_s(name.c_str(), ""); }

bool DataFolderFollowsEnvironment() { return false; }

}  // namespace quorvex::test
