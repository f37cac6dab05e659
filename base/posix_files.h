// Whether the POSIX file calls are available.  Without them the files/ code
// falls back to std::filesystem and streams alone.
#pragma once

#if defined(__unix__) || defined(__APPLE__)
#define QUORVEX_POSIX_FILES 1
#endif
