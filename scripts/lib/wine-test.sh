# The frame of a test that runs Windows programs under Wine on a private X
# server: sets $work to a scratch folder, $program_pid to the program the
# test starts (when it starts one), and cleans up on exit: the program
# first, then the Wine folder, then the X server its windows were on.
# fail says why with every log of the test, of the X server and of Wine.
# Usage, after sourcing process.sh and wine.sh from $scripts/lib:
#   source "$scripts/lib/wine-test.sh"; wine_test_begin NAME
wine_test_begin() {
  WINE_TEST_NAME=$1
  work=$(mktemp -d)
  program_pid=
  trap wine_test_cleanup EXIT
  trap 'exit 1' INT TERM
}

wine_test_cleanup() {
  stop_pid "$program_pid" 5
  wine_prefix_stop
  "$scripts/private-xvfb" stop "$work/x"
  rm -rf "$work"
}

fail() {
  echo "$WINE_TEST_NAME: $*" >&2
  local log
  for log in "$work"/*.log "$work"/x/*.log ${WINE_PREFIX_LOG:+"$WINE_PREFIX_LOG"}; do
    [[ -s $log ]] && { echo "--- $(basename "$log")" >&2; cat "$log" >&2; }
  done
  exit 1
}

# Starts Windows program $1 under Wine (its output in $work/program.log)
# and sets window_id to its window titled $2, once mapped.
wine_test_start_window() {
  wine "$1" >"$work/program.log" 2>&1 &
  program_pid=$!
  window_id=$(timeout 20 xdotool search --sync --onlyvisible --name "^$2\$" 2>/dev/null |
    head -n 1) || true
  [[ -n $window_id ]] || fail "no window titled '$2' was mapped within 20 seconds"
}

# Checks the ink the probe found for each label of report $1 (WindowProbe
# window) against screenshot $2 of the form's X window, taken as the
# report: inside each label's place, the pixels not of its background lie
# in the very box the probe reported, so the probe measures what the
# screen shows. A control's place is in its parent's client area, the
# form's client area at the offset of "at X,Y" from "frame X,Y".
wine_test_check_ink() {
  local report=$1 shot=$2 line indent depth x y w h ink background found
  local -a left top
  read -r "left[0]" "top[0]" < <(sed -nE \
    '1s/.* frame ([0-9]+),([0-9]+) .* at ([0-9]+),([0-9]+) .*/\3 \1 \4 \2/p' <<<"$report" |
    awk '{ print $1 - $2, $3 - $4 }')
  [[ -n ${top[0]:-} ]] || fail "the report names no frame:"$'\n'"$report"
  while IFS= read -r line; do
    [[ $line =~ ^(\ +)[A-Za-z]+\ (-?[0-9]+),(-?[0-9]+)\ ([0-9]+)x([0-9]+) ]] || continue
    indent=${BASH_REMATCH[1]}
    depth=$((${#indent} / 2))
    x=$((left[depth - 1] + BASH_REMATCH[2]))
    y=$((top[depth - 1] + BASH_REMATCH[3]))
    w=${BASH_REMATCH[4]}
    h=${BASH_REMATCH[5]}
    left[depth]=$x
    top[depth]=$y
    [[ $line =~ \ ink\ ([0-9]+,[0-9]+\ [0-9]+x[0-9]+)\  ]] || continue
    ink=${BASH_REMATCH[1]}
    [[ $line =~ \ on\ (#[0-9a-f]{6})$ ]] || fail "no background in: $line"
    background=${BASH_REMATCH[1]}
    # A border of the background keeps trim from taking ink for it.
    found=$(convert "$shot" -crop "${w}x$h+$x+$y" +repage -bordercolor "$background" -border 1 \
      -trim -format '%X %Y %w %h' info: | awk '{ print $1 - 1 "," $2 - 1 " " $3 "x" $4 }')
    [[ $found == "$ink" ]] ||
      fail "the screenshot shows the ink at $found, the probe at $ink: $line"
  done <<<"$report"
}
