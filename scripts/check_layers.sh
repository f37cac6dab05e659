#!/usr/bin/env bash
# Fails when a file includes a header of a folder above its own: dependencies
# run one way, from the adapters down to base/.
#   base < link < params < i18n < files < panel < protocol < sim < backend < app, cli, winapp
# (winapp/, the Win32 window, may include app/presenter/ but no other file of
# app/; tests, bench, fuzz and tools may include anything).  panel/ holds all that
# knows the window's controls; nothing in protocol/ names them or reaches panel/.
set -euo pipefail
cd "$(dirname "$0")/.."

rank() {
    case $1 in
        base) echo 0 ;; link) echo 1 ;; params) echo 2 ;; i18n) echo 3 ;; files) echo 4 ;;
        panel) echo 5 ;; protocol) echo 6 ;; sim) echo 7 ;; backend) echo 8 ;; app|cli|winapp) echo 9 ;;
        *) echo "" ;;
    esac
}

status=0
while IFS=: read -r file _ line; do
    from=${file%%/*}
    to=$(sed -E 's/.*#include "([a-z0-9_]+)\/.*/\1/' <<<"$line")
    rf=$(rank "$from"); rt=$(rank "$to")
    [[ -z $rf || -z $rt || $from == "$to" ]] && continue
    # The platform adapters under link/platform stand beside the backend.
    [[ $file == link/platform/* ]] && rf=8
    # Both windows share the presenter, which knows no window system.
    [[ $from == winapp && $line == *'#include "app/presenter/'* ]] && continue
    if ((rt > rf)) || { ((rt == rf)) && [[ $from != "$to" ]]; }; then
        echo "layer check: $file includes $to/, a folder above $from/: $line" >&2
        status=1
    fi
done < <(git ls-files 'base/*' 'link/*' 'params/*' 'i18n/*' 'files/*' 'panel/*' 'protocol/*' 'sim/*' 'backend/*' \
                      'app/*' 'cli/*' 'winapp/*' |
         grep -E '\.(h|cpp)$' | xargs grep -n -E '^#include "[a-z0-9_]+/' || true)

# The core reports what is to be shown; only panel/ and the window's presenter
# know the panel's controls, its layout and the ControlView they are written through.
while IFS= read -r hit; do
    echo "layer check: protocol/ must not know the window's panel: $hit" >&2
    status=1
done < <(git ls-files 'protocol/*' | grep -E '\.(h|cpp)$' |
         xargs grep -n -E '#include "panel/|\bids::' || true)
# Nor through any chain of includes: protocol/ sees the parameters' values,
# never the panel they are shown on.
declare -A seen=()
reaches_panel() {  # prints the chain from $1 to a panel header, if any
    local file=$1 chain=$2 next
    [[ -n ${seen[$file]:-} ]] && return 1
    seen[$file]=1
    case $file in
        panel/*) echo "$chain"; return 0 ;;
    esac
    [[ -f $file ]] || return 1
    while read -r next; do
        reaches_panel "$next" "$chain -> $next" && return 0
    done < <(sed -n -E 's/^[[:space:]]*#[[:space:]]*include "([a-z0-9_]+\/[^"]+)".*/\1/p' "$file")
    return 1
}
while IFS= read -r file; do
    seen=()
    if chain=$(reaches_panel "$file" "$file"); then
        echo "layer check: protocol/ reaches the window's panel: $chain" >&2
        status=1
    fi
done < <(git ls-files 'protocol/*' | grep -E '\.(h|cpp)$')
# The core and the window's presenter use the C++ standard library and the
# header-only nlohmann/json only; the files of a platform (*_posix, *_linux,
# *_windows) hold its calls and include what they need.
while IFS= read -r hit; do
    echo "layer check: the core includes a library other than the standard one and nlohmann/json: $hit" >&2
    status=1
done < <(git ls-files 'base/*' 'link/*' 'params/*' 'i18n/*' 'files/*' 'panel/*' 'protocol/*' 'app/presenter/*' |
         grep -v '^link/platform/' | grep -E '\.(h|cpp)$' |
         grep -v -E '(^|/|_)(posix|linux|windows)(_|\.)' |
         xargs grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*<' |
         grep -v -E '<([a-z_]+|nlohmann/json\.hpp)>' || true)
# The Win32 window's files that are not named for Windows make no Windows
# calls: they include the standard library and the project's headers only.
while IFS= read -r hit; do
    echo "layer check: a winapp/ file not named *_windows includes a system header: $hit" >&2
    status=1
done < <(git ls-files 'winapp/*' | grep -E '\.(h|cpp)$' | grep -v -E '_windows\.(h|cpp)$' |
         xargs -r grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*<' |
         grep -v -E '<[a-z_]+>' || true)
exit $status
