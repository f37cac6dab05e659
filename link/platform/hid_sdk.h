// hid.dll's headers as mingw-w64 ships them: C declarations without an
// extern "C" block of their own.  Windows files only.
#pragma once

#include <windows.h>

extern "C" {
// hidsdi.h brings hidpi.h after the types that one needs.
#include <hidsdi.h>
}
