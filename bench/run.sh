#!/usr/bin/env bash
# Converts synthetic logs of 10k, 100k and 1M QSOs with tarvelo-convert and prints the figures:
# best wall time of five runs, throughput, peak memory, and `wc -l` on the same file for scale.
# Then the 100k log with one field per line, in each kind of line end; then logs that cannot be read
# (1 GB without <EOR>, 1 GB of "<", 2 GB of NUL bytes): time, peak memory, exit status and message of each.
# usage: bench/run.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: bench/run.sh BUILD_DIR}
convert=$build/cli/tarvelo-convert
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Best of five wall times of a command, in seconds.
best_of_five() {
  local best="" start end seconds
  for _ in 1 2 3 4 5; do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1  # the warnings about the synthetic log are not figures
    end=$(date +%s%N)
    seconds=$(awk -v ns=$((end - start)) 'BEGIN { printf "%.4f", ns / 1e9 }')
    if [ -z "$best" ] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$seconds; fi
  done
  echo "$best"
}

printf '%9s %9s %10s %9s %11s %9s %9s %7s\n' QSOs "ADIF MB" "convert s" "MB/s" "QSOs/s" "peak MiB" "wc -l s" ratio
for qsos in 10000 100000 1000000; do
  log=$work/log-$qsos.adi
  "$build/bench/generate_log" "$qsos" >"$log"
  sync  # the new log must not be written back to disk while the runs are timed
  mb=$(awk -v b="$(stat -c %s "$log")" 'BEGIN { printf "%.1f", b / 1e6 }')
  run=("$convert" -q -c YU1ABC -t CQ-WW-CW -o "$work/out.log" "$log")
  seconds=$(best_of_five "${run[@]}")
  /usr/bin/time -o "$work/peak" -f %M "${run[@]}" >/dev/null 2>/dev/null
  peak_kib=$(tail -n 1 "$work/peak")  # after "Command exited with non-zero status" when it failed
  wc_seconds=$(best_of_five wc -l "$log")
  awk -v q="$qsos" -v mb="$mb" -v s="$seconds" -v kib="$peak_kib" -v wc="$wc_seconds" 'BEGIN {
    printf "%9d %9.1f %10.3f %9.0f %11.0f %9.1f %9.3f %7.1f\n", q, mb, s, mb / s, q / s, kib / 1024, wc, s / wc }'
  if [ "$qsos" -eq 100000 ]; then
    cli_100k=$seconds
    read -r to_summary window_total repaints < <("$build/bench/window_bench" "$log" 2>/dev/null)
  fi
done
echo
awk -v w="$to_summary" -v t="$window_total" -v c="$cli_100k" -v r="$repaints" 'BEGIN {
  printf "Window, 100k QSOs offscreen: conversion %.3f s (%.1fx the command line), %.3f s with the preview loaded; progress bar repainted %d times\n", w, w / c, t, r }'

# Every mix of line ends must cost about what LF costs: the 100k log with one field per line.
echo
printf '%-24s %10s\n' "Line ends (100k, short lines)" "convert s"
"$build/bench/generate_log" 100000 | sed 's/ </\n</g' >"$work/lf.adi"
sed 's/$/\r/' "$work/lf.adi" >"$work/crlf.adi"
tr '\n' '\r' <"$work/lf.adi" >"$work/cr.adi"
awk '{ printf "%s%s", $0, (NR % 3 == 0 ? "\r\n" : NR % 3 == 1 ? "\n" : "\r") }' "$work/lf.adi" >"$work/mixed.adi"
for shape in lf crlf cr mixed; do
  seconds=$(best_of_five "$convert" -q -c YU1ABC -t CQ-WW-CW -o "$work/out.log" "$work/$shape.adi")
  printf '%-24s %10.3f\n' "$shape" "$seconds"
  rm -f "$work/$shape.adi"
done

# Huge values must not make the summary or the memory grow: ten records with 2 MB exchanges each.
{
  printf 'h\n<eoh>\n'
  for letter in A B C D E F G H I J; do
    value=$(head -c 2097000 /dev/zero | tr '\0' "$letter")
    printf '<CALL:4>K1AB<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1200<STX:2097000>%s<SRX:2097000>%s<EOR>\n' \
      "$value" "$value"
  done
} >"$work/huge-values.adi"
/usr/bin/time -o "$work/peak" -f %M "$convert" -c YU1ABC -t CQ-WW-CW -o "$work/out.log" "$work/huge-values.adi" \
  >"$work/summary" 2>/dev/null
echo
printf 'Ten 2 MB exchanges: peak %.1f MiB, summary %d bytes\n' "$(($(tail -n 1 "$work/peak") / 1024))" "$(wc -c <"$work/summary")"
rm -f "$work/huge-values.adi"

# Logs that cannot be read must end in seconds with their message, in bounded memory.
echo
printf '%-32s %9s %9s %5s  %s\n' "Log that cannot be read" "seconds" "peak MiB" exit message
broken() {
  local name=$1 log=$2 start end status=0
  start=$(date +%s%N)
  "$convert" -q -c YU1ABC -t CQ-WW-CW -o "$work/out.log" "$log" 2>"$work/err" || status=$?
  end=$(date +%s%N)
  /usr/bin/time -o "$work/peak" -f %M "$convert" -q -c YU1ABC -t CQ-WW-CW -o "$work/out.log" "$log" 2>/dev/null || true
  peak_kib=$(tail -n 1 "$work/peak")  # after "Command exited with non-zero status" when it failed
  awk -v n="$name" -v ns=$((end - start)) -v kib="$peak_kib" -v st="$status" -v msg="$(head -n 1 "$work/err")" \
    'BEGIN { printf "%-32s %9.2f %9.1f %5d  %s\n", n, ns / 1e9, kib / 1024, st, msg }'
  rm -f "$log"
}
{ printf '<EOH>\n'; head -c 1G < <(yes '<CALL:4>K1AB<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415'); } >"$work/no-eor.adi"
broken "1 GB without <EOR>" "$work/no-eor.adi"
head -c 1G /dev/zero | tr '\0' '<' >"$work/openings.adi"
broken "1 GB of \"<\"" "$work/openings.adi"
{ printf '<EOH>\n'; head -c 2G /dev/zero; } >"$work/nul.adi"
broken "2 GB of NUL bytes after <EOH>" "$work/nul.adi"
