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

e2e_hold_dumps "$database" filler

stamps=(20240701 20240702 20240703 20240704 20240705 20240706 20240707 20240708 20240709 20240710)
fill_backup_form "$DBBACKUP_WINDOW" "$SAMPLE_HOST" "$SAMPLE_ACCOUNT" "$SAMPLE_PASSWORD" \
  "$database" "${stamps[0]}"

dump_utilities() { dump_utility_pids "$E2E_DRIVE" | wc -l; }

started=$(now_usec)
for stamp in "${stamps[@]}"; do
  printf '%s' "$stamp" | set_field "$DBBACKUP_WINDOW" stamp
  e2e_press_answering_preview "$stamp"
done
e2e_log "ten launched in $((($(now_usec) - started) / 1000)) ms"
all_ten_wait() { [[ $(dump_utilities) -eq 10 && $(e2e_dumps_waiting) -eq 10 ]]; }
wait_until 20 all_ten_wait ||
  e2e_fail "not ten dumps at once: $(dump_utilities) running, $(e2e_dumps_waiting) waiting for the lock"
for stamp in "${stamps[@]}"; do
  [[ -n "$(windows_named "$database$stamp\\.sql")" ]] || e2e_fail "no terminal shows the dump stamped $stamp"
done
e2e_log "ten dump utilities run at once, each in a terminal of its own, each waiting for the lock"
screenshot "$E2E_OUT/1-ten-running.png"
# The last press's handler has returned with no box after the preview.
e2e_expect_window_usable
released=$(now_usec)
e2e_release_dumps
e2e_wait_for_dumps "$database" "${stamps[@]}"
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
