#!/usr/bin/env bash
# The user's own ~/.my.cnf with a wrong password, in the client's group and
# in the dump utility's own, and the server's port, while the environment
# names a port where nothing answers: a backup with the right password
# typed into the window dumps the whole database, so the typed password
# won over both and the file's port was used. With the password field left
# empty (a bare -p) the utility asks for the password in its window, as it
# does without such a file, and the password typed there is the one used.
source "$(dirname "$0")/lib/harness.sh"

e2e_begin own-option-files window
e2e_start_server

home=$E2E_RUN/home
mkdir -p "$home"
cat >"$home/.my.cnf" <<CNF
[client]
password=not-the-password
port=$E2E_PORT
[mysqldump]
password=not-the-password-either
CNF
chmod 600 "$home/.my.cnf"
# Port 1 refuses connections: a dump that got there failed.
DBBACKUP_ENVIRONMENT+=("MYSQL_TCP_PORT=1")
terminals=$E2E_RUN/terminals
log_terminals "$terminals"
e2e_start_dbbackup

e2e_log "typed password, the file's port"
e2e_fill_sample_form "$SAMPLE_DATABASE" 20240601
e2e_press_answering_preview "typed password"
e2e_expect_dump "typed password"

e2e_log "no password typed: the utility asks"
stamp=20240602
dump=$(dump_file_of "$E2E_DRIVE" "$SAMPLE_DATABASE" "$stamp")
fill_backup_form "$DBBACKUP_WINDOW" "$SAMPLE_HOST" "$SAMPLE_ACCOUNT" "" "$SAMPLE_DATABASE" "$stamp"
e2e_press_answering_preview "bare -p"
e2e_wait_for_terminal "$SAMPLE_DATABASE$stamp"
asks() {
  text=$(terminal_text "$terminal" "$terminals") &&
    [[ $text == "$(e2e_target_line "$(e2e_typed_dump_file "$SAMPLE_DATABASE" "$stamp")")"$'\n''Enter password: ' ]]
}
wait_until 20 asks || e2e_fail "the terminal shows"$'\n'"${text:-nothing}"$'\n'"instead of the question"
screenshot "$E2E_OUT/asks.png" "$terminal"
focus_window "$terminal"
printf '%s\n' "$SAMPLE_PASSWORD" | xdotool type --clearmodifiers --delay 4 --file -
e2e_expect_dump "bare -p"
e2e_expect_window_usable
e2e_log "PASS"
