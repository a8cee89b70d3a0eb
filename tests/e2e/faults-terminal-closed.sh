#!/usr/bin/env bash
# The terminal of a running backup ended from outside, as a window manager
# ends a window it is told to close: it kills the terminal's X connection,
# and the terminal hangs up the program in it (destroying the window alone
# leaves the terminal and its program running). The dump waits on a table
# lock meanwhile, going into a temporary file beside an earlier dump of
# the same name. command.com and the dump utility end, the earlier dump is
# still there byte for byte, the temporary file is gone, and dbbackup stays
# usable.
source "$(dirname "$0")/lib/harness.sh"

e2e_begin faults-terminal-closed window
e2e_start_server
stamp=20240901
earlier=$E2E_RUN/earlier.sql
e2e_dump_sample "$earlier"
cp "$earlier" "$(dump_file_of "$E2E_DRIVE" "$SAMPLE_DATABASE" "$stamp")"
e2e_start_dbbackup

e2e_hold_dumps "$SAMPLE_DATABASE" orders
e2e_fill_sample_form "$SAMPLE_DATABASE" "$stamp"
e2e_press_and_answer "$E2E_OUT/box" "" command.com ok yes
e2e_wait_for_terminal "$SAMPLE_DATABASE$stamp"
one_waits() { [[ $(e2e_dumps_waiting) -eq 1 ]]; }
wait_until 10 one_waits || e2e_fail "the dump does not wait for the lock"

terminal_pid=$(xdotool getwindowpid "$terminal")
[[ "$(e2e_interpreter_of "$terminal")" == "$interpreter" ]] ||
  e2e_fail "the terminal runs another command.com than the press launched"
utility=$(e2e_utilities_of "$interpreter")
[[ -n $utility ]] || e2e_fail "no dump utility runs"
# Name and mode: hidden, beside the target, readable by nobody else.
temporary=$(find "$E2E_DRIVE" -mindepth 1 -name '.*' -printf '%P %m\n')
[[ $temporary =~ ^\.$SAMPLE_DATABASE$stamp\.sql\.~command-com-[0-9a-f]{8}-[A-Za-z0-9]{6}\ 600$ ]] ||
  e2e_fail "while the dump runs drive C: holds, hidden: ${temporary:-nothing}"
e2e_expect_same_bytes "$earlier" "$dump" "while the dump runs"
screenshot "$E2E_OUT/1-dump-waits.png"
e2e_log "the dump waits for the lock, going into $temporary; closing its terminal"

xdotool windowkill "$terminal"
wait_until 10 proc_gone "$terminal_pid" || e2e_fail "the terminal still runs"
wait_until 10 proc_gone "$interpreter" || e2e_fail "command.com still runs after its terminal ended"
wait_until 10 proc_gone "$utility" || e2e_fail "the dump utility still runs after its terminal ended"
e2e_dumps_held || e2e_fail "the lock ended early, the dump may have completed"
e2e_log "the terminal, command.com and the dump utility ended, the lock still held"
e2e_expect_same_bytes "$earlier" "$dump" "after the terminal ended"
e2e_expect_no_temporary "after the terminal ended"
e2e_expect_window_usable
screenshot "$E2E_OUT/2-after.png"
e2e_log "PASS"
