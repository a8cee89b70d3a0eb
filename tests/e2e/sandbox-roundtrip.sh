#!/usr/bin/env bash
# The ground the window tests stand on, without the window: the sandbox
# server starts, the sample account dumps the sample database over TCP with
# the port taken from MYSQL_TCP_PORT (as the dump command that carries no
# port will), the dump restores to equal tables, the comparison notices a
# changed byte and a missing table, a wrong password is refused, and a
# server whose owner died stops by itself.
source "$(dirname "$0")/lib/harness.sh"

e2e_begin sandbox-roundtrip
e2e_start_server
sandbox=$E2E_SCRIPTS/mariadb-sandbox

dump=$E2E_RUN/shop.sql
# No port given: the client must take it from MYSQL_TCP_PORT. MYSQL_PWD keeps
# the password off the command line.
MYSQL_TCP_PORT=$E2E_PORT MYSQL_PWD=$SAMPLE_PASSWORD \
  mysqldump -u "$SAMPLE_ACCOUNT" -h 127.0.0.1 "$SAMPLE_DATABASE" >"$dump" ||
  e2e_fail "the sample account could not dump the sample over TCP"
dump_completed "$dump" || e2e_fail "the dump is incomplete"
e2e_expect_same_as_database "$dump" "$SAMPLE_DATABASE"
for table in attachments customers customer_totals legacy_latin1 orders products 備註; do
  grep -q "^  same       $table " "$E2E_OUT/comparison.txt" || e2e_fail "table $table was not compared"
done

# One byte of binary data changed: the first NUL of zeros.bin becomes "A".
LC_ALL=C sed "s/(2,'zeros\\.bin','\\\\0/(2,'zeros.bin','A/" "$dump" >"$E2E_RUN/changed.sql"
cmp -s "$dump" "$E2E_RUN/changed.sql" && e2e_fail "the test failed to change the dump"
if "$sandbox" compare-dump "$E2E_RUN/db" "$SAMPLE_DATABASE" "$E2E_RUN/changed.sql" \
  >"$E2E_OUT/changed.txt" 2>&1; then
  e2e_fail "a changed byte went unnoticed"
fi
grep -q '^  DIFFERENT  attachments ' "$E2E_OUT/changed.txt" ||
  e2e_fail "the changed byte was not blamed on attachments"

MYSQL_PWD=$SAMPLE_PASSWORD mariadb-dump -h 127.0.0.1 -P "$E2E_PORT" -u "$SAMPLE_ACCOUNT" \
  --ignore-table="$SAMPLE_DATABASE.legacy_latin1" "$SAMPLE_DATABASE" >"$E2E_RUN/partial.sql"
if "$sandbox" compare-dump "$E2E_RUN/db" "$SAMPLE_DATABASE" "$E2E_RUN/partial.sql" \
  >"$E2E_OUT/partial.txt" 2>&1; then
  e2e_fail "a missing table went unnoticed"
fi
grep -q 'legacy_latin1' "$E2E_OUT/partial.txt" || e2e_fail "the missing table was not named"

if MYSQL_PWD=not-the-password mariadb-dump -h 127.0.0.1 -P "$E2E_PORT" \
  -u "$SAMPLE_ACCOUNT" "$SAMPLE_DATABASE" >/dev/null 2>"$E2E_OUT/refused.txt"; then
  e2e_fail "a wrong password was accepted"
fi
grep -q 'Access denied' "$E2E_OUT/refused.txt" || e2e_fail "a wrong password failed otherwise"

# A second server, owned by a process that then dies.
sleep 60 &
owner=$!
"$sandbox" start "$E2E_RUN/owned" --owner "$owner" || e2e_fail "the owned server did not start"
owned_pid=$(<"$E2E_RUN/owned/server.pid")
[[ "$(<"$E2E_RUN/owned/port")" != "$E2E_PORT" ]] || e2e_fail "two servers got one port"
kill "$owner"
wait_until 15 proc_gone "$owned_pid" || e2e_fail "the owned server outlived its owner"

server_pid=$(<"$E2E_RUN/db/server.pid")
"$sandbox" stop "$E2E_RUN/db"
proc_gone "$server_pid" || e2e_fail "stop returned while the server runs"
e2e_log "PASS"
