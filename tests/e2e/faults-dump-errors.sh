#!/usr/bin/env bash
# Backups that the dump utility refuses, one row each: a wrong password, a
# database that is not there, a server that does not answer. Each goes over
# an earlier dump of the same name. No to replacing it launches nothing and
# leaves the file byte for byte; Yes runs the dump, which fails: the
# terminal shows the utility's error and command.com's note with its exit
# status and the earlier file kept, and stays open until Enter; the earlier
# dump is still there byte for byte, with no temporary file beside it;
# dbbackup stays usable throughout.
source "$(dirname "$0")/lib/harness.sh"

e2e_begin faults-dump-errors window
e2e_start_server
# Granted but never created: the account may use it, the server has none.
e2e_sql -e "GRANT SELECT ON \`gone\`.* TO '$SAMPLE_ACCOUNT'@'127.0.0.1'"

earlier=$E2E_RUN/earlier.sql
e2e_dump_sample "$earlier"

terminals=$E2E_RUN/terminals
log_terminals "$terminals"
e2e_start_dbbackup

user="'$SAMPLE_ACCOUNT'@'127.0.0.1'"
# name | database | password | stamp | the utility's error. The unknown
# database fails after the utility has written its opening comments, the
# others before it writes anything.
rows=(
  "wrong-password|$SAMPLE_DATABASE|not-the-password|20240401|mysqldump: Got error: 1045: \"Access denied for user $user (using password: YES)\" when trying to connect"
  "unknown-database|gone|$SAMPLE_PASSWORD|20240402|mysqldump: Got error: 1049: \"Unknown database 'gone'\" when selecting the database"
  "server-unreachable|$SAMPLE_DATABASE|$SAMPLE_PASSWORD|20240403|mysqldump: Got error: 2002: \"Can't connect to server on '127.0.0.1' (115)\" when trying to connect"
)

for row in "${rows[@]}"; do
  IFS='|' read -r name database password stamp error <<<"$row"
  shots=$E2E_OUT/$name
  dump=$(dump_file_of "$E2E_DRIVE" "$database" "$stamp")
  cp "$earlier" "$dump"
  if [[ $name == server-unreachable ]]; then
    "$E2E_SCRIPTS/mariadb-sandbox" stop "$E2E_RUN/db"
  fi
  e2e_log "$name: replace the earlier dump? No"
  fill_backup_form "$DBBACKUP_WINDOW" "$SAMPLE_HOST" "$SAMPLE_ACCOUNT" "$password" \
    "$database" "$stamp"
  e2e_press_and_answer ok 2 "$shots-no-box" "$name"
  # Anything launched would have shown itself within the quiet second and a half.
  e2e_only_dbbackup_runs || e2e_fail "$name: No still launched: $(processes_of_drive "$E2E_DRIVE")"
  e2e_expect_same_bytes "$earlier" "$dump" "$name: after No"

  e2e_log "$name: replace the earlier dump? Yes"
  e2e_press_and_answer yes 2 "$shots-yes-box" "$name"
  e2e_wait_for_terminal "$database$stamp"
  e2e_wait_for_failure_note "$terminals"
  wait_until 10 dump_utility_finished "$E2E_DRIVE" || e2e_fail "$name: the dump utility still runs"
  screenshot "$shots-terminal.png" "$terminal"
  expected="$error"$'\n'"$(e2e_failure_note 2 "$(e2e_typed_dump_file "$database" "$stamp")" kept)"
  [[ $text == "$expected" ]] ||
    e2e_fail "$name: the terminal shows"$'\n'"$text"$'\n'"instead of"$'\n'"$expected"
  window_viewable "$terminal" || e2e_fail "$name: the terminal closed before the error was read"
  interpreter_running "$E2E_DRIVE" || e2e_fail "$name: command.com ended although it holds"
  e2e_expect_same_bytes "$earlier" "$dump" "$name: after the failed dump"
  e2e_expect_no_temporary "$name: after the failed dump"
  e2e_log "$name: the terminal shows: ${text%%$'\n'*}"
  e2e_expect_window_usable

  e2e_close_failed_terminal
  e2e_expect_same_bytes "$earlier" "$dump" "$name: after the terminal closed"
  e2e_expect_window_usable
done
e2e_log "PASS"
