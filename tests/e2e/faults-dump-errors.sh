#!/usr/bin/env bash
# Backups that the dump utility refuses, one row each: a wrong password
# (stamped with a leap day), a database that is not there, an account that
# may not read the definitions of the database's routines, a server that
# does not answer. Each goes over an earlier dump of the same name. No to
# replacing it launches nothing and leaves the file byte for byte; Yes runs
# the dump in a terminal titled with the command and its target, and the
# dump fails: the terminal shows the utility's error and command.com's note
# with its exit status and the earlier file kept, ending with the utility's
# own last line, and stays open until Enter; the earlier dump is still there byte for byte, with no temporary
# file beside it; dbbackup stays usable throughout.
source "$(dirname "$0")/lib/harness.sh"

e2e_begin faults-dump-errors window
e2e_start_server
# Granted but never created: the account may use it, the server has none.
e2e_sql -e "GRANT SELECT ON \`gone\`.* TO '$SAMPLE_ACCOUNT'@'127.0.0.1'"
"$E2E_SCRIPTS/mariadb-sandbox" load-ledger "$E2E_RUN/db" || e2e_fail "loading ledger failed"

earlier=$E2E_RUN/earlier.sql
e2e_dump_sample "$earlier"

terminals=$E2E_RUN/terminals
log_terminals "$terminals"
e2e_start_dbbackup

# name | database | password | stamp | the utility's error. The unknown
# database and the routines fail after the utility has written its opening
# comments (and, for the routines, the tables), the others before it writes
# anything.
rows=(
  "wrong-password|$SAMPLE_DATABASE|not-the-password|20240229|$E2E_ACCESS_DENIED"
  "unknown-database|gone|$SAMPLE_PASSWORD|20240402|mysqldump: Got error: 1049: \"Unknown database 'gone'\" when selecting the database"
  "routines-unreadable|ledger|$SAMPLE_PASSWORD|20240404|mysqldump: $SAMPLE_ACCOUNT has insufficient privileges to SHOW CREATE FUNCTION \`稅\`!"
  "server-unreachable|$SAMPLE_DATABASE|$SAMPLE_PASSWORD|20240403|mysqldump: Got error: 2002: \"Can't connect to server on '127.0.0.1' (115)\" when trying to connect"
)

for row in "${rows[@]}"; do
  IFS='|' read -r name database password stamp error <<<"$row"
  shots=$E2E_OUT/$name
  dump=$(dump_file_of "$E2E_DRIVE" "$database" "$stamp")
  cp "$earlier" "$dump"
  if [[ $name == routines-unreadable ]]; then
    # The tables, views and triggers stay readable; the routines' text not.
    e2e_sql -e "REVOKE SELECT ON mysql.proc FROM '$SAMPLE_ACCOUNT'@'127.0.0.1'"
  fi
  if [[ $name == server-unreachable ]]; then
    "$E2E_SCRIPTS/mariadb-sandbox" stop "$E2E_RUN/db"
  fi
  e2e_log "$name: replace the earlier dump? No"
  fill_backup_form "$DBBACKUP_WINDOW" "$SAMPLE_HOST" "$SAMPLE_ACCOUNT" "$password" \
    "$database" "$stamp"
  e2e_press_and_answer "$shots-no-box" "$name" nothing ok ok
  e2e_expect_same_bytes "$earlier" "$dump" "$name: after No"

  e2e_log "$name: replace the earlier dump? Yes"
  e2e_press_and_answer "$shots-yes-box" "$name" command.com ok yes
  e2e_wait_for_terminal "$database$stamp"
  target=$(e2e_typed_dump_file "$database" "$stamp")
  title=$(window_title "$terminal")
  [[ $title == "command.com > $target" ]] || e2e_fail "$name: the terminal is titled $title"
  e2e_log "$name: terminal window $terminal: $title"
  e2e_expect_failure_shown "$terminals" "$error"$'\n'"$(e2e_failure_note 2 "$target" kept "$error")" \
    "$shots-terminal.png" "$name"
  e2e_expect_same_bytes "$earlier" "$dump" "$name: after the failed dump"
  e2e_expect_no_temporary "$name: after the failed dump"
  screenshot "$shots-screen.png"
  e2e_expect_window_usable

  e2e_close_failed_terminal
  e2e_expect_same_bytes "$earlier" "$dump" "$name: after the terminal closed"
  e2e_expect_window_usable
done
e2e_log "PASS"
