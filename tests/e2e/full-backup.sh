#!/usr/bin/env bash
# A whole backup through the real window: the five fields typed, the button
# pressed, the preview answered; the dump that command.com runs in its own
# terminal restores to the same sample database, and dbbackup stays usable.
# A dump this small is over before its command.com could be looked for, so
# it waits on a table lock until its command.com has been seen.
source "$(dirname "$0")/lib/harness.sh"

e2e_begin full-backup window
e2e_start_server
e2e_start_dbbackup

stamp=20240131
e2e_fill_sample_form "$SAMPLE_DATABASE" "$stamp"
screenshot "$E2E_OUT/1-form.png"
e2e_hold_dumps "$SAMPLE_DATABASE" orders
e2e_press_and_answer "$E2E_OUT/2-box" "" command.com ok
e2e_release_dumps

wait_for_dump "$dump" 60 "$E2E_DRIVE" ||
  e2e_fail "no complete dump in $dump within 60 s (files: $(ls "$E2E_DRIVE"))"
screenshot "$E2E_OUT/3-after-dump.png"
e2e_log "dump complete: $(stat -c %s "$dump") bytes"

e2e_expect_same_as_database "$dump" "$SAMPLE_DATABASE"
e2e_expect_window_usable
screenshot "$E2E_OUT/4-still-usable.png"
e2e_log "PASS"
