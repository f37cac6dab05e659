// Every link box attached, opened once to tell a usable one from one that is
// in use or may not be opened; `list` prints them, `report` keeps them.
#pragma once

#include <string>
#include <vector>

#include "link/hid_library.h"

namespace quorvex::cli {

struct BoxSeen {
    enum class State { Ready, Busy, CannotOpen };
    std::string path;    // "(path unreadable)" when the system gave none
    State state = State::Ready;
    std::string reason;  // why it is busy or cannot be opened; "reason unknown" when not told
};

std::vector<BoxSeen> SeeBoxes(HidLibrary& hid);
// "/dev/hidraw3  link box 10c4:8468  ready", as `list` prints it.
std::string BoxLine(const BoxSeen& box);

}  // namespace quorvex::cli
