// The logo of the picture control kLogo: the logo file composited over
// opaque black, at its own size, or the logo built into the program when the
// file is missing, unreadable or larger than 2048 pixels on a side.
#pragma once

#include <windows.h>

#include <string>

namespace quorvex::win {

// A bitmap the caller deletes; nullptr when neither picture decodes.
HBITMAP LoadLogo(const std::wstring& path);

}  // namespace quorvex::win
