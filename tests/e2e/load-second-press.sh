#!/usr/bin/env bash
# A second backup into the file of one that still runs. An earlier dump of
# the sample database is on drive C: under the backup's name; a first
# backup over it, answered Yes, waits on a table lock; a second one into the
# same file is started and answered Yes while it waits. One row each: a
# second with a wrong password fails at once and its note says the earlier
# file was kept; a second with the right password waits too. Until the lock
# ends the earlier dump stays as it was; then there is one file of that
# name, whole (no NUL bytes, the utility's closing line), a new dump that
# restores to the sample database, and no temporary file beside it.
source "$(dirname "$0")/lib/harness.sh"

e2e_begin load-second-press window
e2e_start_server
stamp=20241001
dump=$(dump_file_of "$E2E_DRIVE" "$SAMPLE_DATABASE" "$stamp")
e2e_dump_sample "$dump"
terminals=$E2E_RUN/terminals
log_terminals "$terminals"
e2e_start_dbbackup

# name | the second backup's password | dumps waiting once both run
rows=(
  "wrong-password|not-the-password|1"
  "right-password|$SAMPLE_PASSWORD|2"
)
for row in "${rows[@]}"; do
  IFS='|' read -r name second_password waiting <<<"$row"
  shots=$E2E_OUT/$name
  earlier=$E2E_RUN/earlier-$name.sql
  cp "$dump" "$earlier"
  e2e_hold_dumps "$SAMPLE_DATABASE" orders
  xdotool windowraise "$DBBACKUP_WINDOW"
  e2e_fill_sample_form "$SAMPLE_DATABASE" "$stamp"
  e2e_press_and_answer "$shots-first" "$name" command.com ok yes
  e2e_wait_for_terminal "$SAMPLE_DATABASE$stamp"
  first=$terminal
  first_waits() { [[ $(e2e_dumps_waiting) -eq 1 ]]; }
  wait_until 10 first_waits || e2e_fail "$name: the first dump does not wait for the lock"

  e2e_log "$name: a second backup into the same file"
  xdotool windowraise "$DBBACKUP_WINDOW"
  printf '%s' "$second_password" | set_field "$DBBACKUP_WINDOW" password
  e2e_press_and_answer "$shots-second" "$name" command.com ok yes
  e2e_wait_for_terminal "$SAMPLE_DATABASE$stamp" "$first"
  second=$terminal
  if [[ $name == wrong-password ]]; then
    e2e_expect_failure_shown "$terminals" \
      "$E2E_ACCESS_DENIED"$'\n'"$(e2e_failure_note 2 "$(e2e_typed_dump_file "$SAMPLE_DATABASE" "$stamp")" kept "$E2E_ACCESS_DENIED")" \
      "$shots-second-terminal.png" "$name: the second"
    e2e_close_failed_terminal
  fi
  all_wait() { [[ $(e2e_dumps_waiting) -eq $waiting ]]; }
  wait_until 10 all_wait || e2e_fail "$name: $(e2e_dumps_waiting) dumps wait for the lock, not $waiting"
  e2e_expect_same_bytes "$earlier" "$dump" "$name: while the dumps wait"
  screenshot "$shots-waiting.png"

  e2e_release_dumps
  wait_for_dump "$dump" 60 "$E2E_DRIVE" || e2e_fail "$name: no complete dump in $dump within 60 s"
  for terminal in $first $second; do
    wait_until 10 window_gone "$terminal" || e2e_fail "$name: a terminal stayed open after its dump"
  done
  # Exactly what drive C: holds: its folder of the dump utility and the one dump.
  on_drive=$(ls -A "$E2E_DRIVE" | paste -sd ' ')
  [[ $on_drive == "mysql $(basename "$dump")" ]] || e2e_fail "$name: drive C: holds $on_drive"
  tr -d '\0' <"$dump" | cmp -s - "$dump" || e2e_fail "$name: the dump holds NUL bytes"
  dump_completed "$dump" || e2e_fail "$name: the dump does not end with the utility's closing line"
  [[ "$(tail -n 1 "$dump")" != "$(tail -n 1 "$earlier")" ]] || e2e_fail "$name: the earlier dump was not replaced"
  e2e_expect_same_as_database "$dump" "$SAMPLE_DATABASE"
  e2e_expect_no_temporary "$name"
  e2e_log "$name: one whole dump of $(stat -c %s "$dump") bytes"
done
e2e_expect_window_usable
e2e_log "PASS"
