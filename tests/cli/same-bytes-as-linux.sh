#!/usr/bin/env bash
# Runs tarvelo-convert for Linux and tarvelo-convert.exe under wine on every ADIF fixture with each
# set of options below, and compares what they leave: the files written (byte for byte), what they
# print (the Windows console's CR LF read as LF) and the exit status.
# Usage: same-bytes-as-linux.sh LINUX_PROGRAM WINDOWS_PROGRAM FIXTURE_FOLDER
set -uo pipefail
shopt -s nullglob
linux=$(realpath "$1") windows=$(realpath "$2") fixtures=$(realpath "$3")

option_sets=(
  "-c YU1ABC -t CQ-WW-CW"
  "-c dl1ab/p -t CQ-WPX-SSB --sent fixed --sent-text 5 --auto-increase --serial-format 3 --name Łódź_Żółw"
  "-c x1y -t PACCdigi --digital distinct --strict"
  "-c k1abc -t My_Sprint --club Füredi_RK --address Ulica_Świętej_Anny -o out.log"
  "-c x1y -t IARU-HF -q -o -"
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
runs=0 differences=0
for adif in "$fixtures"/*.adi "$fixtures"/fuzz/*; do
  for options in "${option_sets[@]}"; do
    # Underscores stand for blanks inside one argument.
    read -r -a args <<<"$options"
    args=("${args[@]//_/ }")
    for side in linux windows; do
      rm -rf "${work:?}/$side" && mkdir -p "$work/$side" && cp "$adif" "$work/$side/log.adi"
      program=$linux
      [ "$side" = windows ] && program="wine $windows"
      (cd "$work/$side" && $program "${args[@]}" log.adi >../$side.out 2>../$side.err; echo $? >../$side.status)
    done
    # Only the console's text is CR LF on Windows; the Cabrillo file on standard output is as it is.
    if [ "${args[-1]}" != "-" ]; then sed -i 's/\r$//' "$work/windows.out"; fi
    sed -i 's/\r$//' "$work/windows.err"
    runs=$((runs + 1))
    for part in status out err; do
      if ! cmp -s "$work/linux.$part" "$work/windows.$part"; then
        echo "$(basename "$adif") [$options]: $part differs"; diff "$work/linux.$part" "$work/windows.$part" | head -5
        differences=$((differences + 1))
      fi
    done
    if ! diff -r "$work/linux" "$work/windows" >/dev/null; then
      echo "$(basename "$adif") [$options]: the files written differ"; diff -r "$work/linux" "$work/windows" | head -5
      differences=$((differences + 1))
    fi
  done
done
echo "$runs runs, $differences differences"
[ "$differences" -eq 0 ]
