#!/usr/bin/env bash
# Drive C:'s folder moved away during a backup and its name given to a link
# to another folder (mv c c.old && ln -s c.new c), while the dump waits on a
# table lock, going into a temporary beside an earlier dump of the same
# name. Once the lock ends, the dump is saved whole in the folder it began
# in, replacing the earlier dump that the backup was to replace, and
# restores to the same database; the folder now called c keeps its own dump
# of that name byte for byte; neither folder holds a temporary; the terminal
# closes by itself and dbbackup stays usable.
source "$(dirname "$0")/lib/harness.sh"

e2e_begin faults-drive-moved window
e2e_start_server
stamp=20241001
earlier=$E2E_RUN/earlier.sql
e2e_dump_sample "$earlier"
name=$(basename "$(dump_file_of "$E2E_DRIVE" "$SAMPLE_DATABASE" "$stamp")")
cp "$earlier" "$E2E_DRIVE/$name"
e2e_start_dbbackup

e2e_hold_dumps "$SAMPLE_DATABASE" orders
e2e_fill_sample_form "$SAMPLE_DATABASE" "$stamp"
e2e_press_and_answer "$E2E_OUT/box" "" command.com ok yes
e2e_wait_for_terminal "$SAMPLE_DATABASE$stamp"
one_waits() { [[ $(e2e_dumps_waiting) -eq 1 ]]; }
wait_until 10 one_waits || e2e_fail "the dump does not wait for the lock"
temporary=$(find "$E2E_DRIVE" -mindepth 1 -name '.*' -printf '%P')
[[ -n $temporary ]] || e2e_fail "the dump goes into no temporary"

moved=$E2E_DRIVE.old other=$E2E_DRIVE.new
mkdir -m 700 "$other"
echo "-- another folder's dump" >"$other/$name"
cp "$other/$name" "$E2E_RUN/other.sql"
mv "$E2E_DRIVE" "$moved" && ln -s "$other" "$E2E_DRIVE"
e2e_log "drive C:'s folder moved to $(basename "$moved") with $temporary, a link to $(basename "$other") in its place"
screenshot "$E2E_OUT/1-dump-waits.png"

e2e_release_dumps
wait_until 60 dump_utility_finished "$E2E_DRIVE" || e2e_fail "the dump did not end within a minute"
wait_until 10 proc_gone "$interpreter" ||
  e2e_fail "command.com still runs after its dump: it holds its window open on a failure"
wait_until 10 window_gone "$terminal" || e2e_fail "the terminal stayed open after the dump"
dump_completed "$moved/$name" ||
  e2e_fail "no complete dump in the folder it began in (files: $(ls -lA "$moved"))"
e2e_expect_same_as_database "$moved/$name" "$SAMPLE_DATABASE"
e2e_expect_same_bytes "$E2E_RUN/other.sql" "$other/$name" "after the dump"
left=$(find "$moved" "$other" -mindepth 1 -name '.*' -printf '%p ')
[[ -z $left ]] || e2e_fail "temporary files are left: $left"
e2e_expect_window_usable
screenshot "$E2E_OUT/2-after.png"
e2e_log "PASS"
