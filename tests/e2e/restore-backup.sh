#!/usr/bin/env bash
# A backup made through the window, put back as the README says: with an
# account holding exactly the README's restore privileges and its
# connection in its own ~/.my.cnf, `CREATE DATABASE` and `mariadb NEW <
# FILE` give a database equal to the original in every table, view,
# routine and trigger. The dump's first line is the dump utility's sandbox
# line, which MySQL's client and older MariaDB clients reject; the file
# without it (`tail -n +2`) restores equal too, so nothing else is lost.
source "$(dirname "$0")/lib/harness.sh"

e2e_begin restore-backup window
e2e_start_server
e2e_back_up_ledger

sandbox_line='/*M!999999\- enable the sandbox mode */ '
first=$(head -n 1 "$dump")
[[ $first == "$sandbox_line" ]] || e2e_fail "the dump's first line is \"$first\", not \"$sandbox_line\""

# The README's restore account, for the two copies this test makes.
restorer=restore
restorer_password=Restore-$(od -An -N6 -tx1 /dev/urandom | tr -d ' \n')
for copy in ledger_restored ledger_from_line_2; do
  e2e_sql <<SQL
CREATE USER IF NOT EXISTS '$restorer'@'127.0.0.1' IDENTIFIED BY '$restorer_password';
GRANT CREATE, DROP, ALTER, INSERT, SELECT, LOCK TABLES, CREATE VIEW, TRIGGER,
  CREATE ROUTINE, ALTER ROUTINE ON \`$copy\`.* TO '$restorer'@'127.0.0.1';
SQL
done
e2e_sql -e "GRANT SET USER ON *.* TO '$restorer'@'127.0.0.1'"
home=$E2E_RUN/restorer-home
mkdir -p "$home"
cat >"$home/.my.cnf" <<CNF
[client]
host=127.0.0.1
port=$E2E_PORT
user=$restorer
password=$restorer_password
CNF
chmod 600 "$home/.my.cnf"
# The client as the restorer runs it: its own ~/.my.cnf, nothing from this
# shell's environment.
as_restorer() { env -u MYSQL_TCP_PORT -u MYSQL_UNIX_PORT -u MYSQL_PWD HOME="$home" "$@"; }

# Compares database $1 with ledger; the comparison is kept as $1.txt.
expect_same_as_ledger() {
  "$E2E_SCRIPTS/mariadb-sandbox" compare-databases "$E2E_RUN/db" ledger "$1" \
    >"$E2E_OUT/$1.txt" 2>&1 ||
    e2e_fail "$1 differs from ledger:"$'\n'"$(<"$E2E_OUT/$1.txt")"
  e2e_log "$1 equals ledger: $(grep -c '^  same' "$E2E_OUT/$1.txt") tables, views, routines and triggers"
}

as_restorer mariadb -e 'CREATE DATABASE ledger_restored' ||
  e2e_fail "the restore account cannot create the database"
as_restorer mariadb ledger_restored <"$dump" >"$E2E_OUT/restore.log" 2>&1 ||
  e2e_fail "mariadb ledger_restored < FILE failed: $(<"$E2E_OUT/restore.log")"
expect_same_as_ledger ledger_restored

as_restorer mariadb -e 'CREATE DATABASE ledger_from_line_2' ||
  e2e_fail "the restore account cannot create the second database"
tail -n +2 "$dump" | as_restorer mariadb ledger_from_line_2 >"$E2E_OUT/restore-line-2.log" 2>&1 ||
  e2e_fail "tail -n +2 FILE | mariadb ledger_from_line_2 failed: $(<"$E2E_OUT/restore-line-2.log")"
expect_same_as_ledger ledger_from_line_2
e2e_log "PASS"
