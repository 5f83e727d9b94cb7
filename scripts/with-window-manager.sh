#!/usr/bin/env bash
# Runs a command on the X display $DISPLAY under openbox, a small window manager, so that windows
# get a real frame and title bar (a bare Xvfb has none): starts openbox, waits until it manages
# the screen, runs the command and stops openbox again. The command's exit status is the script's.
set -euo pipefail

openbox --sm-disable >/dev/null 2>&1 &
manager=$!
trap 'kill "$manager" 2>/dev/null || true' EXIT
# The manager announces itself on the root window once it runs.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
"$@"
