/*
 * Turns a box path into the holder file's name, and that file's text into the message for a
 * program that finds the box taken. Nothing here opens a file.
 */
#include "link/platform/box_lock.h"

#include <cctype>
#include <sstream>

namespace quorvex {

std::string BoxHolderName(const std::string& path) {
    // One file name per box path: every character outside [A-Za-z0-9] as "_".
    std::string name = "quorvex-box-";
    for (char c : path) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name + ".holder";
}

std::string BoxHolderFile(const std::string& folder, const std::string& path) {
    return folder + "/" + BoxHolderName(path);
}

std::string BusyText(const std::string& holderText) {
    std::istringstream in(holderText);
    long long pid = 0;
    std::string name;
    // The name is the rest of the line, so one with spaces stays whole: "4242 my tool" gives "in
    // use by my tool (PID 4242)".
    if (!(in >> pid) || pid <= 0 || !std::getline(in >> std::ws, name) || name.empty())
        return "in use by another program";
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
    return "in use by " + name + " (PID " + std::to_string(pid) + ")";
}

}  // namespace quorvex
