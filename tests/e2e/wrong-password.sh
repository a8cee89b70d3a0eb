#!/usr/bin/env bash
# A backup with a wrong password over an existing dump of the same name.
# Answering No to replacing it launches nothing and leaves the good dump
# byte for byte; answering Yes runs the dump, which fails: its terminal
# stays open with the error until closed, and dbbackup stays usable.
source "$(dirname "$0")/lib/harness.sh"

e2e_begin wrong-password window
e2e_start_server

stamp=20240229
dump=$(dump_file_of "$E2E_DRIVE" "$SAMPLE_DATABASE" "$stamp")
# The good dump, straight from the utility; MYSQL_PWD keeps the password
# off its command line.
MYSQL_PWD=$SAMPLE_PASSWORD mariadb-dump --host=127.0.0.1 --port="$E2E_PORT" \
  --user="$SAMPLE_ACCOUNT" "$SAMPLE_DATABASE" >"$dump" || e2e_fail "the good dump failed"
dump_completed "$dump" || e2e_fail "the good dump is incomplete"
good=$(md5sum <"$dump")

e2e_start_dbbackup
fill_backup_form "$DBBACKUP_WINDOW" "$SAMPLE_HOST" "$SAMPLE_ACCOUNT" "not-the-password" \
  "$SAMPLE_DATABASE" "$stamp"

only_dbbackup_runs() {
  local pid
  for pid in $(processes_of_drive "$E2E_DRIVE"); do
    [[ $pid == "$DBBACKUP_PID" ]] || return 1
  done
}

e2e_log "replace the existing dump? No"
press_backup_button "$DBBACKUP_WINDOW"
boxes=$(answer_message_boxes "$DBBACKUP_PID" "$DBBACKUP_WINDOW" "$E2E_OUT/1-no-box" ok) ||
  e2e_fail "a message box would not close"
((boxes >= 1)) || e2e_fail "pressing the button showed no message box"
# Anything launched would have shown itself within the quiet second and a half.
only_dbbackup_runs || e2e_fail "answering No still launched: $(processes_of_drive "$E2E_DRIVE")"
[[ "$(md5sum <"$dump")" == "$good" ]] || e2e_fail "answering No changed the existing dump"
e2e_expect_window_usable

e2e_log "replace the existing dump? Yes"
press_backup_button "$DBBACKUP_WINDOW"
boxes=$(answer_message_boxes "$DBBACKUP_PID" "$DBBACKUP_WINDOW" "$E2E_OUT/2-yes-box" yes) ||
  e2e_fail "a message box would not close"
[[ $boxes -eq 2 ]] || e2e_fail "expected the preview and the question, saw $boxes message boxes"

# The terminal is titled with the redirection's target.
e2e_wait_for_terminal "$SAMPLE_DATABASE$stamp"
e2e_log "terminal window $terminal: $(window_title "$terminal")"

wait_until 30 dump_utility_finished "$E2E_DRIVE" || e2e_fail "the dump utility is still running after 30 s"
! dump_completed "$dump" || e2e_fail "a dump with the wrong password completed"

# The failed command waits to be closed; give it the time a reader would
# have to notice a window that closes by itself.
sleep 1
window_viewable "$terminal" || e2e_fail "the terminal closed before anyone could read the error"
interpreter_running "$E2E_DRIVE" || e2e_fail "command.com ended although its window is open"
screenshot "$E2E_OUT/3-error-terminal.png" "$terminal"
screenshot "$E2E_OUT/4-screen.png"
e2e_expect_window_usable

e2e_close_failed_terminal
e2e_expect_window_usable
e2e_log "PASS"
