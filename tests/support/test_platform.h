// What the tests need from the platform (test_platform_<platform>.cpp).
#pragma once

#include <string>

namespace quorvex::test {

// A new empty folder under the system's temporary folder whose name starts
// with stem; throws std::runtime_error when none can be made.
std::string MakeTempFolder(const std::string& stem);
void SetEnvironment(const std::string& name, const std::string& value);
void UnsetEnvironment(const std::string& name);
// Whether the per-user data folder (update backups) follows XDG_DATA_HOME,
// so that a test can move it; Windows takes it from the shell.
bool DataFolderFollowsEnvironment();

}  // namespace quorvex::test
