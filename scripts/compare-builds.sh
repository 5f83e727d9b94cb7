#!/usr/bin/env bash
# Converts every ADIF log of a folder with two builds of tarvelo-convert under several option sets
# and compares what each gives a user: the Cabrillo file, stdout, stderr and the exit status, byte
# for byte. Prints one line per difference and a count; exits 1 when anything differs.
# usage: scripts/compare-builds.sh OLD_CONVERT NEW_CONVERT [FOLDER]   (FOLDER: ../shared/corpus/adif)
set -uo pipefail
old=$(realpath "${1:?usage: compare-builds.sh OLD_CONVERT NEW_CONVERT [FOLDER]}")
new=$(realpath "${2:?usage: compare-builds.sh OLD_CONVERT NEW_CONVERT [FOLDER]}")
folder=${3:-"$(dirname "$0")/../../shared/corpus/adif"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

option_sets=(
  "-c T3ST -t CQ-WPX-CW"
  "-c K1ABC/P -t CQ-WW-RTTY --received-field SRX --second-field STATE --digital distinct --serial-format 3"
  "-c DL1ABC -t MY-SPRINT --sent-text 001 --auto-increase --location EMA --name Jörg --soapbox 73"
  "-c W1AW -t PACCdigi -q"
  "-c OK1XYZ -t AP-SPRINT --received-field STATE --state-as-srx"
)

runs=0
differences=0
for log in "$folder"/*.adi; do
  name=$(basename "$log")
  for index in "${!option_sets[@]}"; do
    read -r -a options <<<"${option_sets[$index]}"
    for side in old new; do
      mkdir -p "$work/$side"
      cp "$log" "$work/$side/$name"
      convert=$old
      [ "$side" = new ] && convert=$new
      (cd "$work/$side" && "$convert" "${options[@]}" -o out.log "$name" >stdout 2>stderr; echo $? >status)
    done
    runs=$((runs + 1))
    for part in out.log stdout stderr status; do
      if ! cmp -s "$work/old/$part" "$work/new/$part"; then
        [ -e "$work/old/$part" ] || [ -e "$work/new/$part" ] || continue
        echo "differs: $name, options ${index}, $part"
        differences=$((differences + 1))
      fi
    done
    rm -rf "$work/old" "$work/new"
  done
done
echo "$runs runs ($(ls "$folder"/*.adi | wc -l) logs x ${#option_sets[@]} option sets), $differences differences"
[ "$differences" -eq 0 ]
