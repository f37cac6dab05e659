// Ids of the Win32 window's resources (quorvex_windows.rc).
#pragma once

#define QUORVEX_ICON 1
#define QUORVEX_LOGO 2
