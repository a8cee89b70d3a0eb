#!/usr/bin/env bash
# Usage: xvfb_window.sh <dbbackup> <screenshot.png>
# Starts the real program on a private Xvfb server, checks that its main
# window is mapped with the stored title, client size and icon, and saves a
# screenshot of that window. The program and the server are stopped
# however this ends.
set -euo pipefail

program=$1
screenshot=$2
title='MySQL 資料庫備份'
client_size='557x348'
export LC_ALL=C.UTF-8  # the title is UTF-8 text

work=$(mktemp -d)
xvfb_pid=
program_pid=

stop() {
  local pid=$1
  [[ -n $pid ]] || return 0
  kill "$pid" 2>/dev/null || true  # it may have ended already
  wait "$pid" 2>/dev/null || true  # its exit status is of no interest now
}
cleanup() {
  stop "$program_pid"
  stop "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
  echo "xvfb_window: $*" >&2
  for log in "$work"/*.log; do
    [[ -s $log ]] && { echo "--- $(basename "$log")" >&2; cat "$log" >&2; }
  done
  exit 1
}

# Xvfb takes the first free display itself and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s $work/display ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start"
  sleep 0.1
done
[[ -s $work/display ]] || fail "Xvfb gave no display number"
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

"$program" >"$work/program.log" 2>&1 &
program_pid=$!

info=
for _ in $(seq 100); do
  if info=$(xwininfo -name "$title" 2>/dev/null) && grep -q 'Map State: IsViewable' <<<"$info"; then
    break
  fi
  info=
  kill -0 "$program_pid" 2>/dev/null || fail "the program ended before its window appeared"
  sleep 0.1
done
[[ -n $info ]] || fail "no window titled '$title' was mapped within 10 seconds"

id=$(awk '/Window id:/ { print $4; exit }' <<<"$info")
width=$(awk '/^ *Width:/ { print $2 }' <<<"$info")
height=$(awk '/^ *Height:/ { print $2 }' <<<"$info")
[[ "${width}x${height}" == "$client_size" ]] ||
  fail "the window's client area is ${width}x${height}, not $client_size"

# The program's embedded icon reaches the window manager as a 48x48 image.
# The whole property is read and then cut here: a pipe closed early would
# end xprop with SIGPIPE and this script with it.
icon=$(xprop -id "$id" -notype _NET_WM_ICON 2>/dev/null) || icon=
icon=${icon:0:200}
[[ $icon == *"Icon (48 x 48)"* ]] || fail "the window carries no 48x48 icon: ${icon:-nothing}"

# The window is mapped before Qt has painted it: wait for a picture with
# more than a handful of colours (text and frames), then keep that one.
mkdir -p "$(dirname "$screenshot")"
for _ in $(seq 50); do
  import -window "$id" "$work/window.png"
  colours=$(convert "$work/window.png" -format '%k' info:)
  ((colours > 16)) && break
  sleep 0.1
done
((colours > 16)) || fail "the window shows no more than $colours colours"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended while its window was examined"
mv "$work/window.png" "$screenshot"
echo "window $id '$title' ${width}x${height} on $DISPLAY; screenshot in $screenshot"
