// --device PATH: the library as the engine sees it lists only the link box
// at PATH (compared as the engine compares paths), so that the engine, which
// opens the last box listed, opens that one.
#pragma once

#include <memory>
#include <string>

#include "link/hid_library.h"

namespace quorvex::cli {

std::unique_ptr<HidLibrary> ChooseBox(HidLibrary& inner, const std::string& path);

}  // namespace quorvex::cli
