#!/usr/bin/env bash
# Fails when the README or docs/ name something the tree does not have: a
# repository path in backticks, a link or its #heading, or (given the
# programs) an option of quorvex-cli or of the virtual box that their --help
# does not list.
#   scripts/check_docs.sh [QUORVEX-CLI [QUORVEX-VIRTUAL-BOX]]
set -euo pipefail
cd "$(dirname "$0")/.."
cli=${1:-}
box=${2:-}
docs=(README.md docs/cli.md docs/testing.md docs/architecture.md)
status=0
fail() {
  echo "docs check: $*" >&2
  status=1
}

# GitHub's anchor of a heading: lower case, punctuation dropped, blanks as dashes.
anchors() { sed -n -E 's/^#+ (.*)$/\1/p' "$1" | tr 'A-Z' 'a-z' | sed -E 's/[^a-z0-9 -]//g; s/ /-/g'; }

for doc in "${docs[@]}"; do
  [[ -f $doc ]] || { fail "$doc is missing"; continue; }
  # Repository paths: a backticked word that starts with a top-level entry of the tree.
  while read -r word; do
    word=${word%%[,;:)]}
    word=${word#(}
    [[ $word == */* && $word != *'*'* && $word != *TARGET* ]] || continue
    top=${word%%/*}
    [[ -n $top && -e $top && $top != build* ]] || continue
    [[ -e $word ]] || fail "$doc names $word, which does not exist"
  done < <(grep -o -E '`[^`]+`' "$doc" | tr -d '`' | tr ' ' '\n')
  # Links to files of the tree, and their headings.
  while read -r link; do
    [[ $link == http* ]] && continue
    path=${link%%#*}
    target=$doc
    [[ -n $path ]] && target=$(realpath -m --relative-to=. "$(dirname "$doc")/$path")
    [[ -e $target ]] || { fail "$doc links to $link, which does not exist"; continue; }
    if [[ $link == *'#'* && $target == *.md ]]; then
      anchors "$target" | grep -qx -- "${link#*#}" || fail "$doc links to $link: no such heading in $target"
    fi
  done < <(grep -o -E '\]\([^)]+\)' "$doc" | sed -E 's/^\]\((.*)\)$/\1/')
done

# Every option docs/cli.md names is one quorvex-cli has (cmake's aside).
if [[ -n $cli ]]; then
  help=$("$cli" --help)
  for command in $(sed -n '/^Subcommands:/,/^$/p' <<<"$help" | sed -n -E 's/^  ([a-z-]+) .*/\1/p'); do
    help+=$("$cli" "$command" --help)
  done
  help+=" --names --build --target"  # sets' hidden --names for the completion; cmake's
  for option in $(grep -o -E '(^|[^a-z-])--[a-z][a-z-]*' docs/cli.md | grep -o -E -- '--[a-z-]+' | sort -u); do
    grep -q -- "$option" <<<"$help" || fail "docs/cli.md names $option, which quorvex-cli --help does not list"
  done
fi
# The same for the virtual box's options in docs/testing.md.
if [[ -n $box ]]; then
  help="$("$box" --help) --simulate --sim-fault --build --target"
  section=$(sed -n '/^## The virtual box/,/^## /p' docs/testing.md)
  for option in $(grep -o -E '(^|[^a-z-])--[a-z][a-z-]*' <<<"$section" | grep -o -E -- '--[a-z-]+' | sort -u); do
    grep -q -- "$option" <<<"$help" || fail "docs/testing.md names $option, which quorvex-virtual-box --help does not list"
  done
fi
exit $status
