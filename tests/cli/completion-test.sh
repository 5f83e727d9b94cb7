#!/usr/bin/env bash
# Completes command lines with tarvelo-convert's bash completion and compares the offers with the
# table below. Usage: completion-test.sh COMPLETION_SCRIPT
set -uo pipefail
script=$(realpath "$1")
shopt -s extglob
# shellcheck source=/dev/null
source "$script"

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" && touch a.adi B.ADIF c.txt && mkdir sub

# What the completion offers for the words typed so far, the last one being completed; one per line, sorted.
offers() {
  COMP_WORDS=(tarvelo-convert "$@")
  COMP_CWORD=$#
  COMPREPLY=()
  _tarvelo_convert
  printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' '
}

failures=0
check() {
  local expected=$1
  shift
  local got
  got=$(offers "$@")
  if [ "$got" != "$expected" ]; then
    echo "for [$*] expected [$expected], got [$got]"
    failures=$((failures + 1))
  fi
}

check "--power" --pow
check "--state-as-srx --station --strict" --st
check "HIGH LOW QRP" --power ""
check "CQ-WW-CW CQ-WW-RTTY CQ-WW-SSB" -t CQ-WW-
check "field fixed" --sent f
check "distinct rtty" --digital ""
check "1 2 3" --serial-format ""
check "EMA" --location EM
check "B.ADIF a.adi sub" -c x1y ""
check "a.adi" -q a
check "" --club ""
check "B.ADIF a.adi c.txt sub" -o ""
[ "$(complete -p tarvelo-convert)" = "complete -o filenames -F _tarvelo_convert tarvelo-convert" ] ||
  { echo "not registered for tarvelo-convert"; failures=$((failures + 1)); }
echo "$failures failures"
[ "$failures" -eq 0 ]
