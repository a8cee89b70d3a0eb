#!/usr/bin/env bash
# A backup on a machine without the dump utility: neither drive C:'s
# c:\mysql\bin\mysqldump nor the search path has one. dbbackup runs with a
# search path that holds a terminal and nothing else, which the terminal
# and command.com inherit. command.com names the missing program in the
# terminal, which stays open until Enter; no dump file is left behind and
# dbbackup stays usable.
source "$(dirname "$0")/lib/harness.sh"

e2e_begin faults-no-dump-utility window
# Nothing connects: the dump utility is missing.
E2E_PORT=3306

bin=$E2E_RUN/bin
mkdir -p "$bin"
ln -s "$(command -v xterm)" "$bin/xterm"
DBBACKUP_ENVIRONMENT+=("PATH=$bin")
terminals=$E2E_RUN/terminals
log_terminals "$terminals"
e2e_start_dbbackup

stamp=20240501
e2e_fill_sample_form "$SAMPLE_DATABASE" "$stamp"
press_backup_button "$DBBACKUP_WINDOW"
boxes=$(answer_message_boxes "$DBBACKUP_PID" "$DBBACKUP_WINDOW" "$E2E_OUT/box" ok) ||
  e2e_fail "a message box would not close"
[[ $boxes -eq 1 ]] || e2e_fail "expected one message box (the preview), saw $boxes"

e2e_wait_for_terminal "$SAMPLE_DATABASE$stamp"
e2e_wait_for_failure_note "$terminals" 20
screenshot "$E2E_OUT/terminal.png" "$terminal"
expected='Bad command or file name: c:\mysql\bin\mysqldump
命令失敗 (結束代碼 1)。按 Enter 關閉此視窗。
The command failed (exit code 1). Press Enter to close this window.'
[[ $text == "$expected" ]] || e2e_fail "the terminal shows"$'\n'"$text"$'\n'"instead of"$'\n'"$expected"
e2e_log "the terminal shows: ${text%%$'\n'*}"
window_viewable "$terminal" || e2e_fail "the terminal closed before the error was read"
interpreter_running "$E2E_DRIVE" || e2e_fail "command.com ended although it holds"
[[ ! -e $dump ]] || e2e_fail "a dump file was left behind ($(stat -c %s "$dump") bytes)"
[[ ! -e $E2E_DRIVE/mysql ]] || e2e_fail "drive C: got a mysql folder with nothing to link"
e2e_expect_window_usable

e2e_close_failed_terminal
e2e_expect_window_usable
e2e_log "PASS"
