/*
 * Backs the tests' temporary folders and environment changes with POSIX calls.
 */
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "support/test_platform.h"

namespace quorvex::test {

std::string MakeTempFolder(const std::string& stem) {
    // mkdtemp overwrites the six X characters in place, so pattern needs a writable buffer and
    // afterwards holds the folder's real name.
    std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

void SetEnvironment(const std::string& name, const std::string& value) {
    ::setenv(name.c_str(), value.c_str(), 1);
}

void UnsetEnvironment(const std::string& name) { ::unsetenv(name.c_str()); }

bool DataFolderFollowsEnvironment() { return true; }

}  // namespace quorvex::test
