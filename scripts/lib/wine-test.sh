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
