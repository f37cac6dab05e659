#!/usr/bin/env bash
# Sets up, builds and starts the tool from the repository root, which holds
# language.ini, the logo and res/.  Arguments go to the tool (e.g. --simulate 2).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --target quorvex
exec build/app/quorvex "$@"
