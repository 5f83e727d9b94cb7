#!/usr/bin/env bash
# Packs the Windows build's tarvelo-convert.exe (stripped), the README and the licence into
# BUILD_DIR/tarvelo-convert-VERSION-windows-x86_64.zip; the same sources give the same zip.
# Usage: windows-zip.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
cd "$(dirname "$0")/.."
version=$(sed -n 's/^#define TARVELO_VERSION "\(.*\)"$/\1/p' "$build/engine/include/tarvelo/Version.h")
name="tarvelo-convert-$version-windows-x86_64"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/$name"
x86_64-w64-mingw32-strip -o "$stage/$name/tarvelo-convert.exe" "$build/cli/tarvelo-convert.exe"
cp README.md LICENSE "$stage/$name/"
# The files' times from the last commit, so that a rebuild packs the same bytes.
stamp=$(git log -1 --format=%ct 2>/dev/null || date +%s)
find "$stage/$name" -exec touch -d "@$stamp" {} +
rm -f "$build/$name.zip"
(cd "$stage" && zip -q -X -r "$build/$name.zip" "$name")
echo "$build/$name.zip"
