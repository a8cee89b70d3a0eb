#!/usr/bin/env bash
# A backup larger than the room left on drive C:. Drive C: is a 2 MB
# tmpfs holding an unrelated file and an earlier dump under the backup's
# name (a small one); the dump of a database of about 8 MB fills the rest.
# The dump utility's write error and command.com's note that the earlier
# dump was kept stay in the terminal until Enter; both files are untouched,
# nothing temporary is left, and dbbackup stays usable. Mounting needs root:
# without it, or where the sandbox forbids it, the test reports itself
# skipped.
source "$(dirname "$0")/lib/harness.sh"

if [[ $(id -u) -ne 0 ]]; then
  echo "[faults-drive-full] SKIP: mounting a small drive C: needs root"
  exit $E2E_SKIP
fi
e2e_begin faults-drive-full window
# cleanup-run unmounts it however the test ends.
if ! mount_error=$(mount -t tmpfs -o size=2m,mode=0700 dbbackup-drive-c "$E2E_DRIVE" 2>&1); then
  echo "[$E2E_NAME] SKIP: cannot mount a tmpfs as drive C: ($(echo $mount_error))"
  exit $E2E_SKIP
fi
e2e_start_server
large_database=big
e2e_load_large "$large_database" 8

# Copies outside drive C: to compare with.
unrelated=$E2E_DRIVE/notes.txt
head -c 65536 /dev/urandom | base64 >"$E2E_RUN/notes.txt"
cp "$E2E_RUN/notes.txt" "$unrelated"
stamp=20240801
earlier=$E2E_RUN/earlier.sql
e2e_dump_sample "$earlier"
cp "$earlier" "$(dump_file_of "$E2E_DRIVE" "$large_database" "$stamp")"

terminals=$E2E_RUN/terminals
log_terminals "$terminals"
e2e_start_dbbackup

e2e_fill_sample_form "$large_database" "$stamp"
e2e_press_and_answer "$E2E_OUT/box" "" command.com ok yes
e2e_wait_for_terminal "$large_database$stamp"
e2e_expect_failure_shown "$terminals" "mysqldump: Got errno 28 on write
$(e2e_failure_note 5 "$(e2e_typed_dump_file "$large_database" "$stamp")" kept "mysqldump: Got errno 28 on write")" "$E2E_OUT/terminal.png"
e2e_log "drive C: after the dump: $(df --output=used,avail -k "$E2E_DRIVE" | tail -n 1) (KB used, free)"
e2e_expect_same_bytes "$earlier" "$dump" "after the failed dump"
e2e_expect_same_bytes "$E2E_RUN/notes.txt" "$unrelated" "after the failed dump"
e2e_expect_no_temporary "after the failed dump"
[[ -L $E2E_DRIVE/mysql/bin/mysqldump ]] || e2e_fail "drive C: has no link to the dump utility"
e2e_expect_window_usable

e2e_close_failed_terminal
e2e_expect_same_bytes "$earlier" "$dump" "after the terminal closed"
e2e_expect_window_usable
e2e_log "PASS"
