#!/usr/bin/env bash
# Usage: console-under-wine.sh <command.com> <screenshot.png>
# command.com's console window of its own, as Wine gives it: titled by what
# runs, as the launch titles the terminal on Linux ("command.com" and the
# redirections, the password left out), not by command.com's path; and
# command.com's note after a failed command in it. On a private Xvfb
# server, in a Wine folder made as every test's is (scripts/lib/wine.sh).
# The note's Chinese line is drawn in
# glyphs, where a face without them draws every character as one and the
# same empty box. Told apart by the cells of the note's first four
# characters, 命令失敗: each holds ink, and no two are alike. (Wine's
# console gives every character one cell, so a Chinese glyph, twice as
# wide, reaches into the next cell; the cells still differ.) The screenshot
# goes to <screenshot.png>.
set -euo pipefail

commandcom=$1
screenshot=$2

scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../scripts" && pwd)
source "$scripts/lib/process.sh"
source "$scripts/lib/wine.sh"
source "$scripts/lib/wine-test.sh"
wine_test_begin console-under-wine

DISPLAY=$("$scripts/private-xvfb" start "$work/x" $$) || fail "Xvfb did not start"
export DISPLAY
wine_prefix_start || fail "no Wine folder"

# start gives the program a console of its own, as ShellExecuteA does. The
# command fails at once; its note stays until Enter.
wine start /unix "$commandcom" /c nosuch -psecret '>' 'c:\x.sql' >"$work/start.log" 2>&1 ||
  fail "wine start did not start command.com: $(cat "$work/start.log")"
title='command.com > c:\x.sql'
id=$(timeout 20 xdotool search --sync --onlyvisible --name '^command\.com > c:\\x\.sql$' \
  2>/dev/null | head -n 1) || true
[[ -n $id ]] || fail "no console window titled \"$title\" was mapped within 20 seconds;" \
  "the windows: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | paste -sd '|')"
[[ $(xdotool getwindowname "$id") == "$title" ]] ||
  fail "the console is titled \"$(xdotool getwindowname "$id")\", not \"$title\""

# The console's cells: 8x16 pixels, 80 a row, and the scroll bar of 17.
cell_width=8 cell_height=16
shot=$work/shot.png

# Cell COLUMN of row ROW: its pixels, black or white, as one line of text,
# then the count of white ones.
cell() {
  local crop=${cell_width}x${cell_height}+$(($1 * cell_width))+$(($2 * cell_height))
  convert "$shot" -crop "$crop" +repage -colorspace gray -threshold 50% -depth 8 gray:- |
    od -An -v -tu1 | tr -s ' \n' ' '
}
ink() { tr ' ' '\n' <<<"$1" | grep -c 255 || true; }

# Rows 0 and 1 are the error, 2 and 3 the note: drawn once its last row,
# the English line, holds ink.
note_drawn() {
  import -window "$id" "$shot" 2>/dev/null || return 1
  local column
  for column in 0 1 2; do
    (($(ink "$(cell "$column" 3)") > 0)) || return 1
  done
}
wait_until 10 note_drawn || fail "the note was never drawn in the console"
[[ $(identify -format '%w' "$shot") == $((80 * cell_width + 17)) ]] ||
  fail "the console is not 80 cells of $cell_width pixels wide: $(identify "$shot")"

declare -a cells
for column in 0 1 2 3; do
  cells[column]=$(cell "$column" 2)
  count=$(ink "${cells[column]}")
  ((count > 8)) || fail "cell $column of the note's Chinese line holds $count pixels of ink"
done
for first in 0 1 2; do
  for second in $(seq $((first + 1)) 3); do
    [[ ${cells[first]} != "${cells[second]}" ]] ||
      fail "cells $first and $second of the note's Chinese line are alike: boxes, not glyphs"
  done
done

mkdir -p "$(dirname "$screenshot")"
mv "$shot" "$screenshot"
echo "command.com's note drawn in Chinese glyphs under Wine; screenshot $screenshot"
