#!/usr/bin/env bash
# Two backups through the window with a desktop terminal that runs its
# windows from a server of its own: the second backup opens a window of the
# instance the first one started, which runs it with that instance's
# environment. Each backup still gets its own parameters, since they travel
# in a file named on the command line, and each dump restores to the sample
# database. xfce4-terminal is such a terminal; it is the desktop's choice
# here as Debian makes it once xfce4-terminal is installed: its wrapper
# (xfce4-terminal.wrapper) through an x-terminal-emulator link on the test's
# own PATH (E2E_TERMINAL), which dbbackup follows to xfce4-terminal itself.
source "$(dirname "$0")/lib/harness.sh"

e2e_begin server-terminal window
terminal_program=$(command -v xfce4-terminal) ||
  e2e_fail "xfce4-terminal is not installed (scripts/setup installs it)"
wrapper=$(command -v xfce4-terminal.wrapper) ||
  e2e_fail "xfce4-terminal.wrapper is not installed (xfce4-terminal brings it)"
e2e_start_server

E2E_TERMINAL=$wrapper

# A session bus of the test's own, on which the terminal's instances find
# one another. It carries the test's drive C:, so the cleanup ends it, and
# the home folder dbbackup gets, where the terminal's settings go.
e2e_start_session_bus
# With no window manager every window opens at the screen's corner: small
# terminals there and dbbackup's window in the opposite corner leave the
# form uncovered for the next backup.
xfconf-query -c xfce4-terminal -p /misc-default-geometry -n -t string -s 40x4 ||
  e2e_fail "the terminal's window size could not be set"
e2e_start_dbbackup
read -r _ _ width height < <(window_geometry "$DBBACKUP_WINDOW")
xdotool windowmove "$DBBACKUP_WINDOW" $((1024 - width)) $((768 - height))

# Both dumps wait at their start, so the first window is still open, and
# its instance running, when the second backup is asked for.
e2e_hold_dumps "$SAMPLE_DATABASE" orders

e2e_fill_sample_form "$SAMPLE_DATABASE" 20240301
first_dump=$dump
e2e_press_and_answer "$E2E_OUT/1-box" "the first backup" command.com ok
first=$interpreter
instance=$(parent_of "$first") || e2e_fail "the first backup's command.com has ended"
# Started by the name of the link, the instance is known by its program.
[[ "$(readlink -f "/proc/$instance/exe")" == "$(readlink -f "$terminal_program")" ]] ||
  e2e_fail "the first backup's command.com runs under $(readlink "/proc/$instance/exe"), not xfce4-terminal"
e2e_log "the first backup runs as command.com $first in xfce4-terminal $instance"

e2e_fill_sample_form "$SAMPLE_DATABASE" 20240302
second_dump=$dump
e2e_press_and_answer "$E2E_OUT/2-box" "the second backup" command.com ok
second=$interpreter
[[ "$(parent_of "$second")" == "$instance" ]] ||
  e2e_fail "the second backup did not run in the running xfce4-terminal $instance" \
    "but under $(parent_of "$second")"
e2e_log "the second backup runs as command.com $second in the same xfce4-terminal"
screenshot "$E2E_OUT/3-two-windows.png"
e2e_release_dumps

for dump in "$first_dump" "$second_dump"; do
  wait_for_dump "$dump" 60 "$E2E_DRIVE" ||
    e2e_fail "no complete dump in $dump within 60 s (files: $(ls "$E2E_DRIVE"))"
  e2e_expect_same_as_database "$dump" "$SAMPLE_DATABASE"
  mv "$E2E_OUT/comparison.txt" "$E2E_OUT/comparison-$(basename "$dump" .sql).txt"
done
e2e_log "PASS"
