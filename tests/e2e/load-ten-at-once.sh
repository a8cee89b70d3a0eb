#!/usr/bin/env bash
# Ten backups of one database started through the window in quick
# succession, each with a stamp of its own, none waited for before the
# next. A write lock on the database's table holds every dump at its start
# until all ten run at once; then all ten complete, and each restores to
# the same database.
source "$(dirname "$0")/lib/harness.sh"

e2e_begin load-ten-at-once window
e2e_start_server
database=medium
e2e_load_large "$database" 20
e2e_start_dbbackup

# The dump utility locks the tables it reads, which waits for this write
# lock; the lock ends with the session that holds it.
locker_query="SELECT SLEEP(120) AS holds_the_dumps"
e2e_sql -e "LOCK TABLES \`$database\`.filler WRITE; $locker_query" >/dev/null 2>&1 &
locker_sessions() {
  e2e_sql -N -B -e "SELECT id FROM information_schema.processlist
    WHERE info = '$locker_query'"
}
lock_held() { [[ -n "$(locker_sessions)" ]]; }
wait_until 10 lock_held || e2e_fail "the write lock was not taken"
waiting_dumps() {
  e2e_sql -N -B -e "SELECT COUNT(*) FROM information_schema.processlist
    WHERE user = '$SAMPLE_ACCOUNT' AND state = 'Waiting for table metadata lock'"
}

stamps=(20240701 20240702 20240703 20240704 20240705 20240706 20240707 20240708 20240709 20240710)
fill_backup_form "$DBBACKUP_WINDOW" "$SAMPLE_HOST" "$SAMPLE_ACCOUNT" "$SAMPLE_PASSWORD" \
  "$database" "${stamps[0]}"

dump_utilities() {
  local pid count=0
  for pid in $(processes_of_drive "$E2E_DRIVE"); do
    case $(process_name "$pid") in mysqldump | mariadb-dump) count=$((count + 1)) ;; esac
  done
  echo "$count"
}

started=$(now_usec)
for stamp in "${stamps[@]}"; do
  # The terminals open over the screen's corner; no window manager brings
  # the main window forward when it is clicked.
  xdotool windowraise "$DBBACKUP_WINDOW"
  printf '%s' "$stamp" | set_field "$DBBACKUP_WINDOW" stamp
  press_backup_button "$DBBACKUP_WINDOW"
  box=$(wait_for_dialog "$DBBACKUP_PID" "$DBBACKUP_WINDOW" 10) || e2e_fail "$stamp: no preview box"
  send_keys "$box" Return
  wait_until 5 window_gone "$box" || e2e_fail "$stamp: the preview box did not close"
done
e2e_log "ten launched in $((($(now_usec) - started) / 1000)) ms"
all_ten_wait() { [[ $(dump_utilities) -eq 10 && $(waiting_dumps) -eq 10 ]]; }
wait_until 20 all_ten_wait ||
  e2e_fail "not ten dumps at once: $(dump_utilities) running, $(waiting_dumps) waiting for the lock"
for stamp in "${stamps[@]}"; do
  [[ -n "$(windows_named "$database$stamp\\.sql")" ]] || e2e_fail "no terminal shows the dump stamped $stamp"
done
e2e_log "ten dump utilities run at once, each in a terminal of its own, each waiting for the lock"
screenshot "$E2E_OUT/1-ten-running.png"
boxes=$(answer_message_boxes "$DBBACKUP_PID" "$DBBACKUP_WINDOW" "$E2E_OUT/unexpected-box" ok 0.5) ||
  e2e_fail "a message box would not close"
[[ $boxes -eq 0 ]] || e2e_fail "$boxes message box(es) came after the launches"
released=$(now_usec)
e2e_sql -e "KILL $(locker_sessions)" || e2e_fail "the write lock could not be ended"

for stamp in "${stamps[@]}"; do
  dump=$(dump_file_of "$E2E_DRIVE" "$database" "$stamp")
  wait_for_dump "$dump" 60 "$E2E_DRIVE" || e2e_fail "no complete dump in $dump within 60 s"
done
e2e_log "ten dumps complete $((($(now_usec) - released) / 1000)) ms after the lock ended:" \
  "$(stat -c %s "$E2E_DRIVE"/*.sql | sort -u | paste -sd ' ') bytes"
e2e_expect_window_usable

# The ten comparisons at once; each restores into a database of its own.
declare -A comparisons=()
for stamp in "${stamps[@]}"; do
  dump=$(dump_file_of "$E2E_DRIVE" "$database" "$stamp")
  "$E2E_SCRIPTS/mariadb-sandbox" compare-dump "$E2E_RUN/db" "$database" "$dump" \
    >"$E2E_OUT/comparison-$stamp.txt" 2>&1 &
  comparisons[$stamp]=$!
done
for stamp in "${stamps[@]}"; do
  wait "${comparisons[$stamp]}" || {
    cat "$E2E_OUT/comparison-$stamp.txt" >&2
    e2e_fail "the dump stamped $stamp restores to something other than database $database"
  }
done
e2e_log "all ten restore to database $database: $(cat "$E2E_OUT"/comparison-*.txt | sort -u)"
e2e_log "PASS"
