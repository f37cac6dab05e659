#!/usr/bin/env bash
# The bash completion of quorvex-cli, called as bash calls it: COMP_WORDS and
# COMP_CWORD set, the function run, COMPREPLY compared; the set names come
# from the program's listing of a sets folder.  (That the names and values
# are those of the parameter table, test_cli checks.)
#   completion_test.sh SCRIPT QUORVEX_CLI
set -uo pipefail
script="$1" cli="$2"
failures=0
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data"
mkdir -p "$XDG_DATA_HOME/quorvex/sets"
echo '{}' >"$XDG_DATA_HOME/quorvex/sets/race.json"
echo '{}' >"$XDG_DATA_HOME/quorvex/sets/park.json"

# shellcheck source=/dev/null
source "$script"

# complete WORD... : the words of the line, the last one being completed.
complete_line() {
    COMP_WORDS=("$cli" "$@")
    COMP_CWORD=$#
    COMP_LINE="${COMP_WORDS[*]}"
    COMPREPLY=()
    _quorvex_cli
}

expect() {  # expect "WHAT" "EXPECTED REPLIES (sorted, one line)"
    local got
    got="$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')"
    if [[ $got != "$2" ]]; then
        echo "FAIL $1: expected [$2], got [$got]"
        failures=$((failures + 1))
    fi
}

complete_line ""; expect "subcommands" "$(printf '%s\n' apply delete export flash import info list read report restore save sets udev-rule write | tr '\n' ' ' | sed 's/ $//')"
complete_line "re"; expect "subcommand prefix" "read report restore"
complete_line "--l"; expect "global options" "--lang --language-file"
complete_line "--lang" ""; expect "--lang values" "en zh"
complete_line "--simulate" "2" "wr"; expect "subcommand after an option with its value" "write"
complete_line "apply" ""; expect "set names for apply" "park race"
complete_line "delete" "r"; expect "set names for delete" "race"
complete_line "apply" "--"; expect "apply options" "--count --each --help"
complete_line "write" "--e"; expect "write options" "--each"
complete_line "write" "dir"; expect "parameter names" "direction="
complete_line "write" "direction="; expect "values after NAME=" "direction=0 direction=1"
complete_line "write" "brake" "=" ""; expect "values when = splits the word" "0 1 2 3 4 5 6 7"
complete_line "write" "brake" "="; expect "values right after =" "0 1 2 3 4 5 6 7"
complete_line "write" "low-end=114"; expect "end points" "low-end=1140 low-end=1144 low-end=1148"
complete_line "read" "--"; expect "read options" "--help --json"

if ((failures > 0)); then
    echo "$failures completion checks failed"
    exit 1
fi
echo "bash completion: all checks passed"
