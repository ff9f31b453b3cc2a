#!/usr/bin/env bash
# The manual page names every command and option the program's --help lists.
# usage: tests/install/manual_covers_help.sh PROGRAM MANUAL_PAGE
set -euo pipefail
help=$("$1" --help)
manual=$(sed 's/\\//g' "$2")  # roff escapes out: \-\-listen reads --listen
missing=()
for command in $(sed -n 's/^  \([a-z][a-z-]*\) .*/\1/p' <<<"$help" | sort -u); do
  grep -q "^\.B $command\b" <<<"$manual" || missing+=("$command")  # its entry under COMMANDS
done
for option in $(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
  grep -qe "$option" <<<"$manual" || missing+=("$option")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "the manual page $2 does not describe: ${missing[*]}"
  exit 1
fi
echo "the manual page describes every command and option of --help"
