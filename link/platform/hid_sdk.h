// hid.dll's headers as mingw-w64 ships them: C declarations without an
// extern "C" block of their own.  Windows files only.
#pragma once

#include <windows.h>

extern "C" {
#include <hidsdi.h>
#include <hidpi.h>
}
