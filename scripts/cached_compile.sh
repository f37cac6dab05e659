#!/bin/sh
# The compiler launcher the build scripts configure: a compile goes through
# ccache when it is installed, so that a later build on this machine reuses
# what an earlier one compiled (in the user's cache folder, at most 3 GB);
# without ccache the compiler runs as it is, so no build depends on it.
if command -v ccache >/dev/null 2>&1; then
  : "${CCACHE_MAXSIZE:=3G}"
  # The test targets' precompiled headers come in by -include.
  : "${CCACHE_SLOPPINESS:=pch_defines,time_macros,include_file_mtime,include_file_ctime}"
  export CCACHE_MAXSIZE CCACHE_SLOPPINESS
  exec ccache "$@"
fi
exec "$@"
