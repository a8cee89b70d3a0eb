#!/usr/bin/env bash
# A backup with a wrong password over an existing dump of the same name.
# Answering No to replacing it launches nothing and leaves the good dump
# byte for byte; answering Yes runs the dump, which fails: its terminal
# shows the error and the note that the earlier file was kept, and stays
# open until closed; the good dump is still there byte for byte, nothing
# temporary is left beside it, and dbbackup stays usable.
source "$(dirname "$0")/lib/harness.sh"

e2e_begin wrong-password window
e2e_start_server

stamp=20240229
dump=$(dump_file_of "$E2E_DRIVE" "$SAMPLE_DATABASE" "$stamp")
good=$E2E_RUN/good.sql
e2e_dump_sample "$good"
cp "$good" "$dump"

terminals=$E2E_RUN/terminals
log_terminals "$terminals"
e2e_start_dbbackup
fill_backup_form "$DBBACKUP_WINDOW" "$SAMPLE_HOST" "$SAMPLE_ACCOUNT" "not-the-password" \
  "$SAMPLE_DATABASE" "$stamp"

e2e_log "replace the existing dump? No"
e2e_press_and_answer ok 2 "$E2E_OUT/1-no-box"
# Anything launched would have shown itself within the quiet second and a half.
e2e_only_dbbackup_runs || e2e_fail "answering No still launched: $(processes_of_drive "$E2E_DRIVE")"
e2e_expect_same_bytes "$good" "$dump" "after No"
e2e_expect_window_usable

e2e_log "replace the existing dump? Yes"
e2e_press_and_answer yes 2 "$E2E_OUT/2-yes-box"
# The terminal is titled with the redirection's target.
e2e_wait_for_terminal "$SAMPLE_DATABASE$stamp"
e2e_log "terminal window $terminal: $(window_title "$terminal")"
e2e_wait_for_failure_note "$terminals"
wait_until 10 dump_utility_finished "$E2E_DRIVE" || e2e_fail "the dump utility still runs"
user="'$SAMPLE_ACCOUNT'@'127.0.0.1'"
expected="mysqldump: Got error: 1045: \"Access denied for user $user (using password: YES)\" when trying to connect
$(e2e_failure_note 2 "$(e2e_typed_dump_file "$SAMPLE_DATABASE" "$stamp")" kept)"
[[ $text == "$expected" ]] || e2e_fail "the terminal shows"$'\n'"$text"$'\n'"instead of"$'\n'"$expected"
window_viewable "$terminal" || e2e_fail "the terminal closed before anyone could read the error"
interpreter_running "$E2E_DRIVE" || e2e_fail "command.com ended although its window is open"
e2e_expect_same_bytes "$good" "$dump" "after the failed dump"
e2e_expect_no_temporary "after the failed dump"
screenshot "$E2E_OUT/3-error-terminal.png" "$terminal"
screenshot "$E2E_OUT/4-screen.png"
e2e_expect_window_usable

e2e_close_failed_terminal
e2e_expect_same_bytes "$good" "$dump" "after the terminal closed"
e2e_expect_window_usable
e2e_log "PASS"
