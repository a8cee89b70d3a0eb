#!/usr/bin/env bash
# A backup through the window of a database whose trigger and view call a
# stored function, and a procedure: the dump holds the routines, restores
# whole (every table, view, routine and trigger the same), and in a fresh
# database restored from it the function answers, the procedure inserts
# through the trigger, and the view reads.
source "$(dirname "$0")/lib/harness.sh"

e2e_begin routines-backup window
e2e_start_server
e2e_back_up_ledger
e2e_expect_same_as_database "$dump" ledger

e2e_sql -e "CREATE DATABASE ledger_fresh"
e2e_sql ledger_fresh <"$dump" || e2e_fail "the dump does not restore into a fresh database"
e2e_sql -e "DROP DATABASE ledger"
answers=$(e2e_sql -N -B ledger_fresh -e "SELECT \`稅\`(100);
  CALL \`加單\`(4, 10);
  SELECT CONCAT_WS(' ', id, \`金額\`, \`含稅\`) FROM \`訂單\` WHERE id = 4;
  SELECT GROUP_CONCAT(\`總額\` ORDER BY id) FROM \`含稅單\`") ||
  e2e_fail "the restored routines or view cannot be used"
expected=$'105.00\n4 10.00 10.50\n105.00,20.99,0.01,10.50'
[[ $answers == "$expected" ]] ||
  e2e_fail "the restored database answers"$'\n'"$answers"$'\n'"instead of"$'\n'"$expected"
e2e_log "restored on its own: the function, the procedure through the trigger and the view work"
e2e_log "PASS"
