#!/usr/bin/env bash
# dbbackup ended (TERM, as a session's end does) the moment its terminal is
# there, with the dump of a large database still ahead: the dump runs on to
# its end by itself, its terminal closes, and it restores to the same
# database.
source "$(dirname "$0")/lib/harness.sh"

e2e_begin load-close-during-dump window
e2e_start_server
large_database=big
e2e_load_large "$large_database" 100
e2e_start_dbbackup

stamp=20240601
e2e_fill_sample_form "$large_database" "$stamp"
press_backup_button "$DBBACKUP_WINDOW"
# The preview's Return starts the launch; the box is not waited for, so
# nothing in between gives the dump a head start.
box=$(wait_for_dialog "$DBBACKUP_PID" "$DBBACKUP_WINDOW" 10) || e2e_fail "no preview box"
send_keys "$box" Return

launched() {
  local pid
  for pid in $(processes_of_drive "$E2E_DRIVE"); do
    [[ $pid != "$DBBACKUP_PID" ]] && return 0
  done
  return 1
}
wait_until 10 launched || e2e_fail "nothing was launched"
kill -TERM "$DBBACKUP_PID"
wait_until 5 proc_gone "$DBBACKUP_PID" || e2e_fail "dbbackup did not end on TERM"
running=$(for pid in $(processes_of_drive "$E2E_DRIVE"); do process_name "$pid"; done |
  sort | paste -sd ' ')
e2e_log "dbbackup ended; running then: $running"
! dump_completed "$dump" || e2e_fail "the dump was complete before dbbackup ended"
window_gone "$DBBACKUP_WINDOW" || e2e_fail "dbbackup's window is still mapped"

e2e_wait_for_terminal "$large_database$stamp"
screenshot "$E2E_OUT/1-dump-running.png"
started=$(now_usec)
wait_for_dump "$dump" 60 "$E2E_DRIVE" ||
  e2e_fail "no complete dump in $dump within 60 s (files: $(ls -l "$E2E_DRIVE"))"
e2e_log "dump complete: $(stat -c %s "$dump") bytes, $((($(now_usec) - started) / 1000)) ms after its terminal showed"
wait_until 10 window_gone "$terminal" || e2e_fail "the terminal stayed open after a good dump"
e2e_expect_same_as_database "$dump" "$large_database"
e2e_log "PASS"
