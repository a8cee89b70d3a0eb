#!/usr/bin/env bash
# Backups that the dump utility refuses, one row each: a wrong password, a
# database that is not there, a server that does not answer. Each goes over
# an earlier dump of the same name. No to replacing it launches nothing and
# leaves the file byte for byte; Yes runs the dump, which fails: the
# terminal shows the utility's error and command.com's note with its exit
# status, and stays open until Enter; the file holds what the failed dump
# left; dbbackup stays usable throughout.
source "$(dirname "$0")/lib/harness.sh"

e2e_begin faults-dump-errors window
e2e_start_server
# Granted but never created: the account may use it, the server has none.
e2e_sql -e "GRANT SELECT ON \`gone\`.* TO '$SAMPLE_ACCOUNT'@'127.0.0.1'"

# The earlier dump, straight from the utility; MYSQL_PWD keeps the password
# off its command line.
earlier=$E2E_RUN/earlier.sql
MYSQL_PWD=$SAMPLE_PASSWORD mariadb-dump --host=127.0.0.1 --port="$E2E_PORT" \
  --user="$SAMPLE_ACCOUNT" "$SAMPLE_DATABASE" >"$earlier" || e2e_fail "the earlier dump failed"
dump_completed "$earlier" || e2e_fail "the earlier dump is incomplete"
earlier_sum=$(md5sum <"$earlier")

terminals=$E2E_RUN/terminals
log_terminals "$terminals"
e2e_start_dbbackup

# What the terminal shows after the utility's own line(s).
hold_note() {
  printf '命令失敗 (結束代碼 %s)。按 Enter 關閉此視窗。\n' "$1"
  printf 'The command failed (exit code %s). Press Enter to close this window.\n' "$1"
}
user="'$SAMPLE_ACCOUNT'@'127.0.0.1'"
# name | database | password | stamp | what the failed dump leaves | the
# utility's error. "header": the utility connected and wrote its opening
# comments and settings, no table.
rows=(
  "wrong-password|$SAMPLE_DATABASE|not-the-password|20240401|nothing|mysqldump: Got error: 1045: \"Access denied for user $user (using password: YES)\" when trying to connect"
  "unknown-database|gone|$SAMPLE_PASSWORD|20240402|header|mysqldump: Got error: 1049: \"Unknown database 'gone'\" when selecting the database"
  "server-unreachable|$SAMPLE_DATABASE|$SAMPLE_PASSWORD|20240403|nothing|mysqldump: Got error: 2002: \"Can't connect to server on '127.0.0.1' (115)\" when trying to connect"
)

# "nothing", "header" (comments and settings only) or "tables".
what_is_left() {
  if [[ ! -s $1 ]]; then
    echo nothing
  elif grep -q '^CREATE TABLE' "$1"; then
    echo tables
  elif head -n 3 "$1" | grep -q '^-- MariaDB dump'; then
    echo header
  else
    echo "something else"
  fi
}

only_dbbackup_runs() {
  local pid
  for pid in $(processes_of_drive "$E2E_DRIVE"); do
    [[ $pid == "$DBBACKUP_PID" ]] || return 1
  done
}

for row in "${rows[@]}"; do
  IFS='|' read -r name database password stamp leaves error <<<"$row"
  shots=$E2E_OUT/$name
  dump=$(dump_file_of "$E2E_DRIVE" "$database" "$stamp")
  cp "$earlier" "$dump"
  if [[ $name == server-unreachable ]]; then
    "$E2E_SCRIPTS/mariadb-sandbox" stop "$E2E_RUN/db"
  fi
  e2e_log "$name: replace the earlier dump? No"
  fill_backup_form "$DBBACKUP_WINDOW" "$SAMPLE_HOST" "$SAMPLE_ACCOUNT" "$password" \
    "$database" "$stamp"
  press_backup_button "$DBBACKUP_WINDOW"
  boxes=$(answer_message_boxes "$DBBACKUP_PID" "$DBBACKUP_WINDOW" "$shots-no-box" ok) ||
    e2e_fail "$name: a message box would not close"
  [[ $boxes -eq 2 ]] || e2e_fail "$name: expected the preview and the question, saw $boxes boxes"
  # Anything launched would have shown itself within the quiet second and a half.
  only_dbbackup_runs || e2e_fail "$name: No still launched: $(processes_of_drive "$E2E_DRIVE")"
  [[ "$(md5sum <"$dump")" == "$earlier_sum" ]] || e2e_fail "$name: No changed the earlier dump"

  e2e_log "$name: replace the earlier dump? Yes"
  press_backup_button "$DBBACKUP_WINDOW"
  boxes=$(answer_message_boxes "$DBBACKUP_PID" "$DBBACKUP_WINDOW" "$shots-yes-box" yes) ||
    e2e_fail "$name: a message box would not close"
  [[ $boxes -eq 2 ]] || e2e_fail "$name: expected the preview and the question, saw $boxes boxes"

  e2e_wait_for_terminal "$database$stamp"
  e2e_wait_for_failure_note "$terminals"
  wait_until 10 dump_utility_finished "$E2E_DRIVE" || e2e_fail "$name: the dump utility still runs"
  screenshot "$shots-terminal.png" "$terminal"
  expected="$error"$'\n'"$(hold_note 2)"
  [[ $text == "$expected" ]] ||
    e2e_fail "$name: the terminal shows"$'\n'"$text"$'\n'"instead of"$'\n'"$expected"
  window_viewable "$terminal" || e2e_fail "$name: the terminal closed before the error was read"
  interpreter_running "$E2E_DRIVE" || e2e_fail "$name: command.com ended although it holds"
  ! dump_completed "$dump" || e2e_fail "$name: the failed dump completed"
  [[ "$(what_is_left "$dump")" == "$leaves" ]] ||
    e2e_fail "$name: the failed dump left $(what_is_left "$dump") ($(stat -c %s "$dump") bytes), not $leaves"
  e2e_log "$name: the terminal shows: ${text%%$'\n'*}"
  e2e_expect_window_usable

  e2e_close_failed_terminal
  e2e_expect_window_usable
done
e2e_log "PASS"
