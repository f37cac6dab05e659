#!/usr/bin/env bash
# Installs those of the Debian 12 packages named in the arguments that are
# missing; an argument ending in .txt names a list file (one package a line,
# # comments).  apt-get update runs first, only when something is missing.
set -euo pipefail

wanted=()
for arg in "$@"; do
  if [[ "$arg" == *.txt ]]; then
    while read -r p; do wanted+=("$p"); done < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$arg")
  else
    wanted+=("$arg")
  fi
done
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
