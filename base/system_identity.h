// The system the program runs on, for a report to support, and the names a
// report must not carry (the user's, the host's, the home folder).
#pragma once

#include <string>

namespace quorvex {

struct SystemIdentity {
    std::string os;    // e.g. "Linux 6.1.0-28-amd64 x86_64 (Debian GNU/Linux 12 (bookworm))"
    std::string user;  // the login name, "" when unknown
    std::string host;  // the machine's name, "" when unknown
    std::string home;  // the home folder, without a trailing separator; "" when unknown
};

SystemIdentity ThisSystem();

}  // namespace quorvex
