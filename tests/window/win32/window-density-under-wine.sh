#!/usr/bin/env bash
# Usage: window-density-under-wine.sh <dbbackup.exe> <WindowProbe.exe> <dpi> <screenshot.png>
# dbbackup.exe under Wine whose screen has <dpi> pixels per inch (its
# LogPixels), in a Wine folder and on an Xvfb server of its own, as
# window-under-wine.sh starts it. The layout is drawn at 96 per inch: the
# frame's place, the client area and every control's place and size come
# out in proportion (a label's size is its text's), to within a pixel;
# every font's height too; no control's text is cut off, not even a pixel
# of a glyph's ink beyond its advance, and no two controls overlap. A
# screenshot of the window goes to <screenshot.png>, which shows each
# label's ink where the probe found it. The preview of a long password
# comes in the program's own box, whose margins and button are in
# proportion too; its screenshot goes beside.
set -euo pipefail

program=$1
probe_exe=$2
dpi=$3
screenshot=$4
title='MySQL 資料庫備份'

scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../scripts" && pwd)
source "$scripts/lib/process.sh"
source "$scripts/lib/wine.sh"
source "$scripts/lib/wine-fonts.sh"
source "$scripts/lib/wine-test.sh"
wine_test_begin window-density-under-wine

# A length at 96 per inch on this screen, rounded as the system's MulDiv.
scaled() { echo $((($1 * dpi + 48) / 96)); }
near() { (($1 - $2 <= 1 && $2 - $1 <= 1)); }

# The screen of the other tests, at this density: as many inches.
DISPLAY=$(PRIVATE_XVFB_SCREEN="$(scaled 1024)x$(scaled 768)x24" \
  "$scripts/private-xvfb" start "$work/x" $$) || fail "Xvfb did not start"
export DISPLAY
wine_prefix_start || fail "no Wine folder"

# Wine takes the screen's density from either key, depending on its
# version; a program reads it as it starts.
hex_dpi=$(printf '%08x' "$dpi")
cat >"$work/program.reg" <<EOF2
[HKEY_CURRENT_USER\\Software\\Wine\\AppDefaults\\dbbackup.exe\\X11 Driver]
"Decorated"="N"
"Managed"="N"

[HKEY_CURRENT_USER\\Control Panel\\Desktop]
"LogPixels"=dword:$hex_dpi

[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts]
"LogPixels"=dword:$hex_dpi

EOF2
wine_fonts_install "$work/program.reg" || fail "the fonts could not be set"

wine_test_start_window "$program" "$title"
id=$window_id
report=$(wine "$probe_exe" --on "$id" window "$title") || fail "the probe could not read the window"

# The form: "frame X,Y client WxH".
read -r x y w h < <(sed -nE '1s/.* frame ([0-9]+),([0-9]+) client ([0-9]+)x([0-9]+) .*/\1 \2 \3 \4/p' \
  <<<"$report")
[[ -n ${h:-} ]] || fail "the report names no frame:"$'\n'"$report"
for pair in "$x:195" "$y:112" "$w:557" "$h:348"; do
  near "${pair%%:*}" "$(scaled "${pair#*:}")" ||
    fail "the form's frame $x,$y and client ${w}x${h} are not those of 195,112 557x348 at $dpi per inch"
done

# Every control in z-order, as the report lists them: its class and its
# place and size at 96 per inch; a label's size ("-") is its text's.
expected=(
  "Button 0,0 557x348"
  "Static 294,64 -" "Edit 344,56 121x21" "Static 308,96 -" "Edit 344,88 121x21"
  "Static 308,128 -" "Edit 344,120 121x21" "Static 294,160 -" "Edit 344,152 121x21"
  "Static 280,192 -" "Edit 344,184 121x21" "Button 344,216 121x25"
  "Static 16,272 -" "Static 16,288 -" "Static 16,304 -" "Static 16,320 -" "Static 8,16 -"
)
mapfile -t controls < <(grep -E '^ +[A-Z][a-z]+ [0-9]+,[0-9]+ [0-9]+x[0-9]+' <<<"$report")
((${#controls[@]} == ${#expected[@]})) ||
  fail "the window holds ${#controls[@]} controls, not ${#expected[@]}:"$'\n'"$report"
font_height=$(scaled 13)
for i in "${!expected[@]}"; do
  read -r class place size <<<"${expected[$i]}"
  line=${controls[$i]}
  read -r shown_class shown_place shown_size _ <<<"$line"
  [[ $shown_class == "$class" ]] || fail "control $i is a $shown_class, not a $class: $line"
  near "${shown_place%,*}" "$(scaled "${place%,*}")" && near "${shown_place#*,}" "$(scaled "${place#*,}")" ||
    fail "control $i is at $shown_place, not at $place in proportion: $line"
  if [[ $size != - ]]; then
    near "${shown_size%x*}" "$(scaled "${size%x*}")" && near "${shown_size#*x}" "$(scaled "${size#*x}")" ||
      fail "control $i is ${shown_size}, not $size in proportion: $line"
  fi
  [[ $line == *" font 細明體 -$font_height "* ]] || fail "control $i's font is not 細明體 -$font_height: $line"
  [[ $line != *" clipped "* ]] || fail "control $i's text is cut off: $line"
  if [[ $class == Static ]]; then
    [[ $line == *" ink "* ]] || fail "label $i's ink was not measured: $line"
    [[ $line != *" cut "* ]] || fail "label $i's ink reaches beyond it: $line"
  fi
done
! grep -E '^ *overlap ' <<<"$report" || fail "controls overlap:"$'\n'"$report"

mkdir -p "$(dirname "$screenshot")"
painted() {
  import -window "$1" "$work/shot.png" 2>/dev/null &&
    (($(convert "$work/shot.png" -format '%k' info:) > 16))
}
wait_until 10 painted "$id" || fail "the window was never painted"
mv "$work/shot.png" "$screenshot"
wine_test_check_ink "$report" "$screenshot"

# The box for a long text, here the preview of a pasted password of 40,000
# characters: its margins and button in proportion too, exactly.
probe() { wine "$probe_exe" --on "$id" "$@"; }
xdotool type dbhost
xdotool key Tab
xdotool type backup
xdotool key Tab
printf 'p%.0s' {1..40000} | xclip -selection clipboard
xdotool key ctrl+v Tab
xdotool type windowprobe
mask=$(printf '*%.0s' {1..40000})
typed() {
  local now
  now=$(probe window "$title") && grep -qF "shows \"$mask\"" <<<"$now" &&
    grep -qF 'tabstop "windowprobe"' <<<"$now"
}
wait_until 10 typed || fail "the fields never held what was typed and pasted"
xdotool key Tab Tab space
box=$(probe message-box dbbackup) || fail "no preview of the long password: $box"
[[ $(head -n 1 <<<"$box") == 'box "dbbackup" owner none centred' ]] ||
  fail "the long preview is not centred within the screen:"$'\n'"$box"
layout=$(grep '^layout ' <<<"$box") || fail "the long preview is not the program's own box:"$'\n'"$box"
[[ $layout =~ ^layout\ client\ [0-9]+x[0-9]+\ text\ [0-9]+,[0-9]+\ [0-9]+x[0-9]+\ button\ [0-9]+,[0-9]+\ [0-9]+x[0-9]+$ ]] ||
  fail "the long preview's layout reads oddly: $layout"
read -r cw ch tx ty _ th bx by bw bh < <(tr -c '0-9\n' ' ' <<<"$layout")
margin=$(scaled 11)
((tx == margin && ty == margin)) || fail "the text is not $margin pixels in: $layout"
((bw == $(scaled 88) && bh == $(scaled 26))) ||
  fail "the button is not $(scaled 88)x$(scaled 26): $layout"
((cw - bx - bw == margin && ch - by - bh == margin && by - ty - th == margin)) ||
  fail "the button is not $margin pixels from the box's edges and the text: $layout"
box_id=$(xdotool search --onlyvisible --name '^dbbackup$' | head -n 1)
wait_until 10 painted "$box_id" || fail "the long preview was never painted"
mv "$work/shot.png" "$(dirname "$screenshot")/message-box-long-win32-${dpi}dpi.png"
# Each label's place and ink, for the log.
sed -nE 's/^ +Static ([0-9]+,[0-9]+ [0-9]+x[0-9]+) noprefix (".*") ink ([^ ]+ [^ ]+) font .*/label \2 at \1, ink \3/p' \
  <<<"$report"
echo "window '$title' at $dpi per inch under Wine: every control in proportion, no ink cut," \
  "the long preview's button ${bw}x$bh and margins $margin; screenshots beside $screenshot"
