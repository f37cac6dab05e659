/*
 * Gathers the system description from uname and os-release, and the user and home folder from the
 * password database and the environment. The sources are asked one after another, so a failed one
 * does not stop the rest.
 */
#include "base/system_identity.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <vector>

namespace quorvex {
namespace {

// PRETTY_NAME of os-release, unquoted; "" when there is none.
std::string DistributionName() {
    std::ifstream file("/etc/os-release");
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        std::string value = line.substr(12);
        // The size check keeps a lone quote from counting as both the opening and the closing one.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return "";
}

}  // namespace

SystemIdentity ThisSystem() {
    SystemIdentity who;
    struct utsname names {};
    if (::uname(&names) == 0) {
        who.os = std::string(names.sysname) + " " + names.release + " " + names.machine;
        who.host = names.nodename;
    }
    const std::string distribution = DistributionName();
    if (!distribution.empty()) who.os += (who.os.empty() ? "" : " ") + ("(" + distribution + ")");
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    // A user without an entry gives 0 with found null, hence both checks. The entry's strings lie
    // in buffer, so they are copied out here.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        who.user = found->pw_name ? found->pw_name : "";
        who.home = found->pw_dir ? found->pw_dir : "";
    }
    if (const char* home = std::getenv("HOME"); home && *home) who.home = home;
    while (who.home.size() > 1 && who.home.back() == '/') who.home.pop_back();
    // The loop above stops at one character, so "/home/ann//" becomes "/home/ann", while "//" ends
    // as "/" and counts as no home.
    if (who.home == "/") who.home.clear();
    return who;
}

}  // namespace quorvex
