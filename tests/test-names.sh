#!/usr/bin/env bash
# Fails, naming them, when tests' names as ctest lists them pass a length: ctest pads every line of
# its report to the longest name, so one long name widens them all.
# Usage: test-names.sh CTEST BUILD_DIR MAX_LENGTH
set -euo pipefail
ctest=$1 build=$2 max=$3
names=$("$ctest" -N --test-dir "$build" | sed -n 's/^ *Test *#[0-9]*: //p')
[ -n "$names" ] || { echo "ctest lists no tests in $build" >&2; exit 1; }
awk -v max="$max" 'length($0) > max { print length($0) " characters (at most " max "): " $0; long = 1 }
                   END { exit long }' <<<"$names"
