# bash completion for quorvex-cli: subcommands, options, the parameters'
# stable names and values, and the names of the saved sets.

# The values NAME= takes: list positions of every kind that has the
# parameter, the end points in the steps their byte stores exactly.
_quorvex_cli_values() {
    case "$1" in
        timing) echo "0 1 2 3 4 5 6 7 8 9 10" ;;
        start-mode) echo "0 1 2 3 4 5 6 7 8" ;;
        running-mode) echo "0 1 2" ;;
        brake) echo "0 1 2 3 4 5 6 7" ;;
        drag-brake) echo "0 1 2 3 4 5 6 7 8 9 10 11 12 13" ;;
        cutoff) echo "0 1 2 3 4" ;;
        throttle-limit) echo "0 1 2 3 4" ;;
        reverse-force) echo "0 1 2 3" ;;
        direction) echo "0 1" ;;
        neutral) echo "0 1 2 3 4" ;;
        battery) echo "0 1" ;;
        boost-rpm) echo "0 1 2 3 4 5 6 7" ;;
        turbo-timing) echo "0 1 2 3 4 5 6 7 8 9 10" ;;
        turbo-delay) echo "0 1 2 3 4 5 6 7 8" ;;
        flight-mode) echo "0 1 2" ;;
        bec) echo "0 1 2 3" ;;
        active-braking) echo "0 1 2 3" ;;
        low-end) seq 1000 4 1148 ;;
        high-end) seq 1820 4 2020 ;;
    esac
}

_quorvex_cli_names="timing start-mode running-mode brake drag-brake cutoff throttle-limit
reverse-force direction neutral battery boost-rpm turbo-timing turbo-delay flight-mode speed
bec active-braking low-end high-end"

# The saved sets, as the program lists them.
_quorvex_cli_sets() {
    "$1" sets --names 2>/dev/null
}

_quorvex_cli() {
    local cur="${COMP_WORDS[COMP_CWORD]}"
    local prev=""
    ((COMP_CWORD > 0)) && prev="${COMP_WORDS[COMP_CWORD - 1]}"
    local program="${COMP_WORDS[0]}"
    local commands="list udev-rule info report read write restore export import flash save sets apply delete"
    local globals="--simulate --lang --language-file --device --trace --sim-state --help --version"
    COMPREPLY=()

    # The subcommand: the first word that is neither an option nor its value.
    local i cmd=""
    for ((i = 1; i < COMP_CWORD; i++)); do
        case "${COMP_WORDS[i]}" in
            --simulate | --lang | --language-file | --device | --sim-state | --sim-fault) ((i++)) ;;
            -*) ;;
            *) cmd="${COMP_WORDS[i]}"; break ;;
        esac
    done

    case "$prev" in
        --lang) COMPREPLY=($(compgen -W "en zh" -- "$cur")); return ;;
        --simulate) COMPREPLY=($(compgen -W "1 2 3 4 5" -- "$cur")); return ;;
        --language-file | --sim-state | --from | --restore-from)
            COMPREPLY=($(compgen -f -- "$cur")); return ;;
        --device) COMPREPLY=($(compgen -f -- "${cur:-/dev/hidraw}")); return ;;
        --count | --sim-fault) return ;;
    esac

    if [[ -z $cmd ]]; then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "$globals" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "$commands" -- "$cur"))
        fi
        return
    fi

    local options="--help"
    case "$cmd" in
        read) options="--json --help" ;;
        write) options="--from --each --count --help" ;;
        import) options="--send --help" ;;
        flash) options="--yes --restore --restore-from --force --any-image --no-backup --help" ;;
        save) options="--force --help" ;;
        apply) options="--each --count --help" ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi

    case "$cmd" in
        write)
            # NAME=VALUE, whether or not "=" splits the word (COMP_WORDBREAKS).
            if [[ $cur == "=" ]]; then
                COMPREPLY=($(compgen -W "$(_quorvex_cli_values "$prev")" -- ""))
            elif [[ $cur == *=* ]]; then
                local name="${cur%%=*}"
                COMPREPLY=($(compgen -P "$name=" -W "$(_quorvex_cli_values "$name")" -- "${cur#*=}"))
            elif [[ $prev == "=" ]] && ((COMP_CWORD >= 2)); then
                COMPREPLY=($(compgen -W "$(_quorvex_cli_values "${COMP_WORDS[COMP_CWORD - 2]}")" -- "$cur"))
            else
                COMPREPLY=($(compgen -S "=" -W "$_quorvex_cli_names" -- "$cur"))
                compopt -o nospace 2>/dev/null
            fi
            ;;
        apply | delete | save)
            COMPREPLY=($(compgen -W "$(_quorvex_cli_sets "$program")" -- "$cur"))
            ;;
        export | import | flash | report)
            COMPREPLY=($(compgen -f -- "$cur"))
            ;;
    esac
}

complete -F _quorvex_cli quorvex-cli
