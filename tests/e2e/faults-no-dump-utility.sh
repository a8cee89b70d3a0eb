#!/usr/bin/env bash
# A backup on a machine without the dump utility: neither drive C:'s
# c:\mysql\bin\mysqldump nor the search path has one. dbbackup runs with a
# search path that holds a terminal and nothing else, which the terminal
# and command.com inherit. command.com names the missing program in the
# terminal and the packages that provide it, with the note that nothing was
# written, and the terminal stays open until Enter; no dump file, nor a
# temporary one, is left behind and dbbackup stays usable.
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
e2e_press_and_answer "$E2E_OUT/box" "" command.com ok

e2e_wait_for_terminal "$SAMPLE_DATABASE$stamp"
# What provides it is named, in the window's language and in English.
expected='錯誤的命令或檔案名稱：c:\mysql\bin\mysqldump。它由 Debian 套件 mariadb-client 或 default-mysql-client 提供，請安裝其中一個。'$'\n'
expected+='Bad command or file name: c:\mysql\bin\mysqldump. The Debian packages mariadb-client and default-mysql-client provide it: install one of them.'$'\n'
expected+=$(e2e_failure_note 1 "$(e2e_typed_dump_file "$SAMPLE_DATABASE" "$stamp")" nothing)
e2e_expect_failure_shown "$terminals" "$expected" "$E2E_OUT/terminal.png"
[[ ! -e $dump ]] || e2e_fail "a dump file was left behind ($(stat -c %s "$dump") bytes)"
e2e_expect_no_temporary "after the failed command"
[[ ! -e $E2E_DRIVE/mysql ]] || e2e_fail "drive C: got a mysql folder with nothing to link"
e2e_expect_window_usable

e2e_close_failed_terminal
e2e_expect_window_usable
e2e_log "PASS"
