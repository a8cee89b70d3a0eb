#!/usr/bin/env bash
# command.com killed outright (KILL, which it cannot catch) while the real
# dump utility it runs waits on a table lock, going into a temporary beside
# an earlier dump of the same name. command.com runs here as a program of
# the test's own, in no terminal, so no terminal's hang-up reaches the
# utility: command.com's death alone has to end it. The utility ends while
# the lock is still held (so not because its dump ended), no process holds
# the temporary open any more, and the earlier dump is there byte for byte.
# The temporary itself stays: nobody is left to remove it.
source "$(dirname "$0")/lib/harness.sh"

e2e_begin faults-interpreter-killed
command_com=$E2E_BIN_DIR/command.com
[[ -x $command_com ]] || e2e_fail "$command_com is not built"
e2e_start_server
stamp=20241101
dump=$(dump_file_of "$E2E_DRIVE" "$SAMPLE_DATABASE" "$stamp")
earlier=$E2E_RUN/earlier.sql
e2e_dump_sample "$earlier"
cp "$earlier" "$dump"

e2e_hold_dumps "$SAMPLE_DATABASE" orders
# Started by hand: the drive program comes from the environment and the
# password (the sample's, a throwaway) in the command, as typed.
mkdir -p "$E2E_RUN/home"
(
  cd "$E2E_RUN" &&
    HOME=$E2E_RUN/home DBBACKUP_DRIVE_C=$E2E_DRIVE MYSQL_TCP_PORT=$E2E_PORT \
      DBBACKUP_DRIVE_PROGRAM='c:\mysql\bin\mysqldump|mysqldump|mariadb-dump' \
      exec "$command_com" /c "c:\\mysql\\bin\\mysqldump -u $SAMPLE_ACCOUNT -p$SAMPLE_PASSWORD" \
      "-h $SAMPLE_HOST $SAMPLE_DATABASE > $(e2e_typed_dump_file "$SAMPLE_DATABASE" "$stamp")"
) >"$E2E_OUT/command.com.log" 2>&1 &
interpreter=$!
one_waits() { [[ $(e2e_dumps_waiting) -eq 1 ]]; }
wait_until 10 one_waits || e2e_fail "the dump does not wait for the lock ($(<"$E2E_OUT/command.com.log"))"
utility=$(e2e_utilities_of "$interpreter")
[[ -n $utility ]] || e2e_fail "command.com runs no dump utility"
temporary=$(find "$E2E_DRIVE" -mindepth 1 -name '.*' -print)
[[ -n $temporary && -n "$(holders_of "$temporary")" ]] ||
  e2e_fail "the dump utility writes into no temporary: ${temporary:-none}"
e2e_log "the dump utility $utility waits for the lock, writing $(basename "$temporary"); killing command.com $interpreter"

kill -KILL "$interpreter"
wait_until 10 proc_gone "$utility" ||
  e2e_fail "the dump utility $utility still runs, its parent now $(parent_of "$utility")"
running=$(dump_utility_pids "$E2E_DRIVE")
[[ -z $running ]] || e2e_fail "dump utilities still run: $running"
e2e_dumps_held || e2e_fail "the lock ended early, the dump may have completed"
holders=$(holders_of "$temporary")
[[ -z $holders ]] || e2e_fail "processes $holders still hold the temporary open"
e2e_expect_same_bytes "$earlier" "$dump" "after command.com was killed"
e2e_log "the dump utility ended with command.com, the lock still held; nothing holds the temporary"
e2e_log "PASS"
