#!/usr/bin/env bash
# The README's recipes in ~/.my.cnf, each through the window against the
# real server, with no port in the environment: a port given only in the
# file reaches the server, and so does a socket with the host typed as
# localhost, and so does TLS checked against the server's certificate
# authority, for an account that the server admits only over TLS (each
# seen as the dump's session there, waiting on a table lock, and each dump
# restoring equal); with another authority named, the utility refuses the
# server's certificate and the backup fails. `single-transaction` in the dump
# utility's group reaches the utility: its dump waits at the last table's
# rows instead of at LOCK TABLES, and while that dump stands mid-way (the
# utility stopped once the server has answered it) an INSERT from another
# session completes, and the dump does not hold that row. Without it, the
# same INSERT waits for the dump's table locks until the dump ends.
source "$(dirname "$0")/lib/harness.sh"

e2e_begin option-file-settings window
e2e_start_server --tls
port=$E2E_PORT
# dbbackup gets no port: only the file can name one.
E2E_PORT=
terminals=$E2E_RUN/terminals
log_terminals "$terminals"
e2e_start_dbbackup
cnf=$E2E_RUN/home/.my.cnf
last_table=備註

# ~/.my.cnf holds the lines given on input, as a user writes them.
write_cnf() {
  cat >"$cnf"
  chmod 600 "$cnf"
}

# What the dump utility's session on the server does: "COMMAND STATEMENT".
dump_session() {
  e2e_sql -N -B -e "SELECT CONCAT_WS(' ', command, info) FROM information_schema.processlist
    WHERE user = '$SAMPLE_ACCOUNT'"
}

# A backup of the sample typed with host $2 and stamp $3, held by a lock on
# the last table until the server shows its session (from host $4, no port
# when it came through the socket) waiting; $1 names it.
held_backup_reaches_server() {
  local what=$1 host=$2 stamp=$3 from=$4 seen
  dump=$(dump_file_of "$E2E_DRIVE" "$SAMPLE_DATABASE" "$stamp")
  e2e_hold_dumps "$SAMPLE_DATABASE" "$last_table"
  fill_backup_form "$DBBACKUP_WINDOW" "$host" "$SAMPLE_ACCOUNT" "$SAMPLE_PASSWORD" \
    "$SAMPLE_DATABASE" "$stamp"
  e2e_press_answering_preview "$what"
  one_waiting() { [[ $(e2e_dumps_waiting) -eq 1 ]]; }
  wait_until 20 one_waiting || e2e_fail "$what: no dump session waits on the server"
  seen=$(e2e_sql -N -B -e "SELECT host FROM information_schema.processlist
    WHERE user = '$SAMPLE_ACCOUNT'")
  [[ $seen == $from ]] || e2e_fail "$what: the dump's session comes from $seen, not $from"
  e2e_log "$what: the dump's session on the server comes from $seen"
  e2e_release_dumps
  e2e_expect_dump "$what"
}

write_cnf <<CNF
[client]
port=$port
CNF
held_backup_reaches_server "the port in ~/.my.cnf" 127.0.0.1 20240701 "127.0.0.1:*"

write_cnf <<CNF
[client]
socket=$E2E_RUN/db/mysqld.sock
CNF
held_backup_reaches_server "the socket in ~/.my.cnf" localhost 20240702 localhost

writer_row=9001
writer_query="INSERT INTO \`$SAMPLE_DATABASE\`.customers (id, name, city) VALUES ($writer_row, 'writer', 'during the dump')"

# A backup with stamp $2 under the ~/.my.cnf written before; $1 names it,
# $3 is how its dump waits on the lock at the last table ("LOCK TABLES" or
# "SELECT"), $4 what the INSERT of another session does while the dump
# stands mid-way: "completes" or "waits".
backup_beside_writer() {
  local what=$1 stamp=$2 waits_at=$3 writer_does=$4 statement utility writer writer_status
  dump=$(dump_file_of "$E2E_DRIVE" "$SAMPLE_DATABASE" "$stamp")
  e2e_hold_dumps "$SAMPLE_DATABASE" "$last_table"
  printf '%s' "$stamp" | set_field "$DBBACKUP_WINDOW" stamp
  e2e_press_answering_preview "$what"
  one_waiting() { [[ $(e2e_dumps_waiting) -eq 1 ]]; }
  wait_until 20 one_waiting || e2e_fail "$what: no dump session waits on the server"
  statement=$(e2e_sql -N -B -e "SELECT info FROM information_schema.processlist
    WHERE user = '$SAMPLE_ACCOUNT'")
  [[ $statement == "$waits_at "* ]] || e2e_fail "$what: the dump waits at \"$statement\", not at $waits_at"
  e2e_log "$what: the dump waits at $statement"
  utility=$(dump_utility_pids "$E2E_DRIVE")
  [[ $utility =~ ^[0-9]+$ ]] || e2e_fail "$what: not one dump utility runs: ${utility:-none}"
  # Stopped, the utility reads no more: once the server has answered the
  # statement it waited on, the dump stands between two statements.
  kill -STOP "$utility"
  e2e_release_dumps
  answered() { [[ $(dump_session) == Sleep ]]; }
  wait_until 20 answered || e2e_fail "$what: the server did not answer the dump: $(dump_session)"

  e2e_sql -e "$writer_query" &
  writer=$!
  case $writer_does in
    completes)
      wait "$writer" || e2e_fail "$what: the INSERT beside the dump failed"
      proc_alive "$utility" || e2e_fail "$what: the dump utility ended before the INSERT did"
      e2e_log "$what: the INSERT completed while the dump stood mid-way"
      ;;
    waits)
      writer_waiting() {
        [[ -n $(e2e_sql -N -B -e "SELECT id FROM information_schema.processlist
          WHERE state = 'Waiting for table metadata lock' AND info LIKE 'INSERT INTO%'") ]]
      }
      wait_until 20 writer_waiting || e2e_fail "$what: the INSERT beside the dump did not wait"
      proc_alive "$writer" || e2e_fail "$what: the INSERT ended while it waited"
      e2e_log "$what: the INSERT waits for the dump's table locks"
      ;;
  esac
  kill -CONT "$utility"
  expect_dump_without_writer_row "$what"
  if [[ $writer_does == waits ]]; then
    writer_status=0
    wait "$writer" || writer_status=$?
    [[ $writer_status -eq 0 ]] || e2e_fail "$what: the INSERT failed once the dump ended"
  fi
  e2e_sql -e "DELETE FROM \`$SAMPLE_DATABASE\`.customers WHERE id = $writer_row"
  e2e_expect_same_as_database "$dump" "$SAMPLE_DATABASE"
}

# The dump is complete and holds the sample as it was before the INSERT.
expect_dump_without_writer_row() {
  wait_for_dump "$dump" 60 "$E2E_DRIVE" || e2e_fail "$1: no complete dump in $dump within 60 s"
  ! grep -q "($writer_row,'writer'" "$dump" || e2e_fail "$1: the dump holds the row inserted beside it"
}

write_cnf <<CNF
[client]
port=$port
[mysqldump]
single-transaction
CNF
fill_backup_form "$DBBACKUP_WINDOW" "$SAMPLE_HOST" "$SAMPLE_ACCOUNT" "$SAMPLE_PASSWORD" \
  "$SAMPLE_DATABASE" 20240703
backup_beside_writer "single-transaction" 20240703 SELECT completes

write_cnf <<CNF
[client]
port=$port
CNF
backup_beside_writer "the default table locks" 20240704 "LOCK TABLES" waits

# Last: the failing backup below leaves its terminal open.
e2e_sql -e "ALTER USER '$SAMPLE_ACCOUNT'@'127.0.0.1' REQUIRE SSL"
! MYSQL_PWD=$SAMPLE_PASSWORD mariadb --no-defaults --skip-ssl --host=127.0.0.1 --port="$port" \
  --user="$SAMPLE_ACCOUNT" -e 'SELECT 1' 2>/dev/null ||
  e2e_fail "the server admits the sample account without TLS"
write_cnf <<CNF
[client]
port=$port
ssl-ca=$E2E_RUN/db/tls/ca.pem
ssl-verify-server-cert
CNF
held_backup_reaches_server "TLS in ~/.my.cnf" 127.0.0.1 20240705 "127.0.0.1:*"

other_ca=$E2E_RUN/other-ca.pem
openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "/CN=another authority" \
  -keyout "$E2E_RUN/other-ca-key.pem" -out "$other_ca" >/dev/null 2>&1 ||
  e2e_fail "could not make another certificate authority"
write_cnf <<CNF
[client]
port=$port
ssl-ca=$other_ca
ssl-verify-server-cert
CNF
stamp=20240706
printf '%s' "$stamp" | set_field "$DBBACKUP_WINDOW" stamp
e2e_press_answering_preview "another authority"
e2e_wait_for_terminal "$SAMPLE_DATABASE$stamp"
refused=
refused_shown() {
  text=$(terminal_text "$terminal" "$terminals") &&
    [[ $text == *"Press Enter"* ]] && refused=$(grep -F 'TLS/SSL error' <<<"$text")
}
wait_until 30 refused_shown ||
  e2e_fail "another authority: the terminal shows no refused certificate:"$'\n'"${text:-nothing}"
e2e_log "another authority: the utility says ${refused}"
e2e_expect_window_usable
e2e_log "PASS"
