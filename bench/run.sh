#!/usr/bin/env bash
# Converts synthetic logs of 10k, 100k and 1M QSOs with tarvelo-convert and prints the figures:
# best wall time of five runs, throughput, peak memory, and `wc -l` on the same file for scale.
# Then instructions per QSO by shape of the log (callgrind); then logs that cannot be read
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

# Instructions per QSO, counted by callgrind: unlike seconds, they do not move with the load of a
# shared machine. The 100k log, then the shapes that cost the reader most: one field per line (in
# LF, CR LF, CR and mixed line ends), lower-case tags, and records of nearly 4 MiB.
instructions() {  # the instructions of one conversion of $1
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$convert" -q -c YU1ABC -t CQ-WW-CW -o "$work/out.log" "$1" \
    2>&1 >/dev/null | awk '/Collected/ { print $4 }'
}
echo
printf '%-30s %10s %13s\n' "Shape (100k QSOs)" "convert s" "instr/QSO"
"$build/bench/generate_log" 100000 >"$work/plain.adi"
"$build/bench/generate_log" 100000 --field-per-line >"$work/lf.adi"
sed 's/$/\r/' "$work/lf.adi" >"$work/crlf.adi"
tr '\n' '\r' <"$work/lf.adi" >"$work/cr.adi"
awk '{ printf "%s%s", $0, (NR % 3 == 0 ? "\r\n" : NR % 3 == 1 ? "\n" : "\r") }' "$work/lf.adi" >"$work/mixed.adi"
sed 's/<\([A-Z_]*\)\([:>]\)/<\L\1\E\2/g' "$work/plain.adi" >"$work/lower.adi"
for shape in plain lf crlf cr mixed lower; do
  seconds=$(best_of_five "$convert" -q -c YU1ABC -t CQ-WW-CW -o "$work/out.log" "$work/$shape.adi")
  count=$(instructions "$work/$shape.adi")
  label=$shape
  [ "$shape" = plain ] && label="one record a line, CR LF"
  [ "$shape" = lower ] && label="lower-case tags"
  [ "$shape" != plain ] && [ "$shape" != lower ] && label="one field a line, $shape"
  awk -v l="$label" -v s="$seconds" -v n="$count" 'BEGIN { printf "%-30s %10.3f %13.0f\n", l, s, n / 100000 }'
  rm -f "$work/$shape.adi"
done
# A contest of four parts a side: Sweepstakes, the sent parts typed, the received ones from their fields.
"$build/bench/generate_log" 100000 --sweepstakes >"$work/ss.adi"
ss=(-q -c YU1ABC -t ARRL-SS-CW --sent-part p=A --sent-part ck=72 --sent-part sec=CT -o "$work/out.log" "$work/ss.adi")
seconds=$(best_of_five "$convert" "${ss[@]}")
count=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$convert" "${ss[@]}" 2>&1 >/dev/null | awk '/Collected/ { print $4 }')
awk -v s="$seconds" -v n="$count" 'BEGIN { printf "%-30s %10.3f %13.0f\n", "Sweepstakes, 4 parts a side", s, n / 100000 }'
rm -f "$work/ss.adi"
{
  printf 'h\n<eoh>\n'
  value=$(head -c 4000000 /dev/zero | tr '\0' 'c')
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    printf '<CALL:4>K1AB<FREQ:6>14.025<MODE:2>CW<QSO_DATE:8>20230415<TIME_ON:4>1200<COMMENT:4000000>%s<EOR>\n' "$value"
  done
} >"$work/big-records.adi"
seconds=$(best_of_five "$convert" -q -c YU1ABC -t CQ-WW-CW -o "$work/out.log" "$work/big-records.adi")
/usr/bin/time -o "$work/peak" -f %M "$convert" -q -c YU1ABC -t CQ-WW-CW -o "$work/out.log" "$work/big-records.adi" \
  >/dev/null 2>&1
count=$(instructions "$work/big-records.adi")
awk -v s="$seconds" -v kib="$(tail -n 1 "$work/peak")" -v mb="$(stat -c %s "$work/big-records.adi")" -v n="$count" \
  'BEGIN { printf "Ten records of 4 MB: %.3f s (%.0f MB/s), peak %.1f MiB, %.2f instructions a byte\n", s, mb / 1e6 / s, kib / 1024, n / mb }'
rm -f "$work/big-records.adi"

# Records of the shapes that cost a reader most beside the plain log, per byte: tags whose declared
# lengths reach past the tags after them, line ends inside a record, thousands of tags in a record,
# records left out. Each should cost at most about twice what a byte of the plain log costs.
"$build/bench/generate_log" 100000 >"$work/plain.adi"
plain_per_byte=$(awk -v n="$(instructions "$work/plain.adi")" -v b="$(stat -c %s "$work/plain.adi")" 'BEGIN { print n / b }')
rm -f "$work/plain.adi"
echo
printf '%-34s %8s %9s %9s %11s %6s\n' "Record shape" MiB seconds "peak MiB" "instr/byte" ratio
printf '%-34s %8s %9s %9s %11.2f %6.2f\n' "one record a line (100k QSOs)" "" "" "" "$plain_per_byte" 1
for shape in lengths-past:4 line-ends:100 many-tags:16 left-out:16; do
  name=${shape%:*} mib=${shape#*:}
  "$build/bench/generate_log" "$mib" --shape "$name" >"$work/shape.adi"
  seconds=$(best_of_five "$convert" -q -c YU1ABC -t CQ-WW-CW -o "$work/out.log" "$work/shape.adi")
  /usr/bin/time -o "$work/peak" -f %M "$convert" -q -c YU1ABC -t CQ-WW-CW -o "$work/out.log" "$work/shape.adi" \
    >/dev/null 2>&1 || true
  awk -v l="$name" -v m="$mib" -v s="$seconds" -v kib="$(tail -n 1 "$work/peak")" -v n="$(instructions "$work/shape.adi")" \
    -v b="$(stat -c %s "$work/shape.adi")" -v p="$plain_per_byte" \
    'BEGIN { printf "%-34s %8d %9.3f %9.1f %11.2f %6.2f\n", l, m, s, kib / 1024, n / b, n / b / p }'
  rm -f "$work/shape.adi"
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
