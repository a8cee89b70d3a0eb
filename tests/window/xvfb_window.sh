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

scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)
source "$scripts/lib/process.sh"

work=$(mktemp -d)
program_pid=

cleanup() {
  stop_pid "$program_pid" 5
  "$scripts/private-xvfb" stop "$work/x"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
  echo "xvfb_window: $*" >&2
  for log in "$work"/*.log "$work"/x/*.log; do
    [[ -s $log ]] && { echo "--- $(basename "$log")" >&2; cat "$log" >&2; }
  done
  exit 1
}

# The server stops by itself should this script be killed past its trap.
DISPLAY=$("$scripts/private-xvfb" start "$work/x" $$) || fail "Xvfb did not start"
export DISPLAY
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

"$program" >"$work/program.log" 2>&1 &
program_pid=$!

info=
mapped_or_ended() {
  info=$(xwininfo -name "$title" 2>/dev/null) && grep -q 'Map State: IsViewable' <<<"$info" &&
    return 0
  info=
  ! proc_alive "$program_pid"
}
wait_until 10 mapped_or_ended || true
[[ -n $info ]] || {
  proc_alive "$program_pid" || fail "the program ended before its window appeared"
  fail "no window titled '$title' was mapped within 10 seconds"
}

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
colours=0
painted() {
  import -window "$id" "$work/window.png" &&
    colours=$(convert "$work/window.png" -format '%k' info:) && ((colours > 16))
}
wait_until 5 painted || fail "the window shows no more than $colours colours"
proc_alive "$program_pid" || fail "the program ended while its window was examined"
mv "$work/window.png" "$screenshot"
echo "window $id '$title' ${width}x${height} on $DISPLAY; screenshot in $screenshot"
