#!/usr/bin/env bash
# The desktop notice at a backup's end, on a session bus of the test's own
# with a real notification service (dunst) on the test's X server: with no
# service yet, a backup completes and nothing is printed; then a completed
# backup shows one notice naming the file on this system, its size and
# time, whose action opens the file's folder (a stand-in xdg-open on PATH
# records what it was asked to open); a failed one shows the reason and
# that the earlier file was kept; one whose terminal is still up when the
# launch stops waiting and then ends before command.com takes the command
# says that the backup did not start.
source "$(dirname "$0")/lib/harness.sh"

e2e_begin backup-notice window
command -v dunst >/dev/null || e2e_fail "dunst is not installed (scripts/setup installs it)"
e2e_start_server

# A bus that activates nothing: a service runs only once the test starts it.
bus=$E2E_RUN/bus
cat >"$bus.conf" <<EOF2
<busconfig>
  <type>session</type>
  <listen>unix:path=$bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF2
dbus-daemon --config-file="$bus.conf" --nofork >"$E2E_RUN/bus.log" 2>&1 &
bus_up() { [[ -S $bus ]]; }
wait_until 10 bus_up || e2e_fail "the session bus did not start (log: $(<"$E2E_RUN/bus.log"))"
export DBUS_SESSION_BUS_ADDRESS=unix:path=$bus
DBBACKUP_ENVIRONMENT+=("DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS")

# What the notice's action opens, recorded by a stand-in file manager.
opener=$E2E_RUN/opener
mkdir -p "$opener"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s/opened.part" && mv "%s/opened.part" "%s/opened"\n' \
  "$E2E_RUN" "$E2E_RUN" "$E2E_RUN" >"$opener/xdg-open"
chmod 755 "$opener/xdg-open"
DBBACKUP_ENVIRONMENT+=("PATH=$opener:$PATH")

terminals=$E2E_RUN/terminals
log_terminals "$terminals"
e2e_start_display
e2e_start_dbbackup
real_drive=$(cd "$E2E_DRIVE" && pwd -P)

# Fills the window for a backup of the sample with password $1 and stamp
# $2; sets $dump to the file it writes.
backup() {
  dump=$(dump_file_of "$E2E_DRIVE" "$SAMPLE_DATABASE" "$2")
  fill_backup_form "$DBBACKUP_WINDOW" "$SAMPLE_HOST" "$SAMPLE_ACCOUNT" "$1" "$SAMPLE_DATABASE" "$2"
}

e2e_log "no notification service: the backup completes, nothing is said"
backup "$SAMPLE_PASSWORD" 20240701
e2e_press_answering_preview "without a service"
wait_for_dump "$dump" 60 "$E2E_DRIVE" || e2e_fail "no complete dump in $dump without a service"
wait_until 10 interpreter_finished "$E2E_DRIVE" || e2e_fail "command.com did not end"
log=$(compgen -G "$terminals/Xterm.log.*" | head -n 1)
shown=$(render_terminal_log "$log")
[[ $shown == "$(e2e_target_line "$(e2e_typed_dump_file "$SAMPLE_DATABASE" 20240701)")" ]] ||
  e2e_fail "without a service the terminal showed"$'\n'"$shown"

HOME=$E2E_RUN/home dunst >"$E2E_RUN/dunst.log" 2>&1 &
service_up() { dunstctl count displayed >/dev/null 2>&1; }
wait_until 10 service_up || e2e_fail "dunst did not start (log: $(<"$E2E_RUN/dunst.log"))"
displayed() { [[ $(dunstctl count displayed) == "$1" ]]; }
# The newest notice, closed, as "summary|body".
newest_notice() {
  dunstctl close-all
  dunstctl history | python3 -c 'import json, sys
notice = max(json.load(sys.stdin)["data"][0], key=lambda n: n["id"]["data"])
print(notice["summary"]["data"] + "|" + notice["body"]["data"].replace("\n", "\\n"))'
}

e2e_log "a completed backup"
backup "$SAMPLE_PASSWORD" 20240702
e2e_press_answering_preview "the completed backup"
wait_for_dump "$dump" 60 "$E2E_DRIVE" || e2e_fail "no complete dump in $dump"
wait_until 20 displayed 1 || e2e_fail "no notice was shown for the completed backup"
screenshot "$E2E_OUT/1-notice.png"
dunstctl action 0
opened() { [[ -s $E2E_RUN/opened ]]; }
wait_until 10 opened || e2e_fail "the notice's action opened nothing"
[[ $(<"$E2E_RUN/opened") == "$real_drive" ]] ||
  e2e_fail "the notice's action opened $(<"$E2E_RUN/opened"), not $real_drive"
size=$(awk -v bytes="$(stat -c %s "$dump")" 'BEGIN { printf "%.1f", bytes / 1e6 }')
seen=$(newest_notice)
[[ $seen =~ ^"備份完成 Backup complete|$real_drive/shop20240702.sql\\n$size MB，"[0-9]+" 秒 ($size MB in "[0-9]+" s)"$ ]] ||
  e2e_fail "the completed backup's notice was"$'\n'"$seen"
e2e_log "notice: $seen; its action opened $real_drive"

e2e_log "a failed backup over an earlier dump"
backup not-the-password 20240702
e2e_press_and_answer "$E2E_OUT/2-box" "the failed backup" command.com ok yes
wait_until 20 displayed 1 || e2e_fail "no notice was shown for the failed backup"
seen=$(newest_notice)
expected="備份失敗 Backup failed|命令失敗 (結束代碼 2) The command failed (exit code 2)\\n原有的檔案已保留 The earlier file was kept: $real_drive/shop20240702.sql"
[[ $seen == "$expected" ]] || e2e_fail "the failed backup's notice was"$'\n'"$seen"$'\n'"instead of"$'\n'"$expected"
e2e_log "notice: $seen"

e2e_log "a terminal that ends after the launch: the backup did not start"
# A terminal that ended at once would be the launch's failure, told in the
# window's box; this one ends only once the test has seen the launch return.
cat >"$E2E_RUN/late-terminal" <<EOF2
#!/bin/sh
while [ ! -e "$E2E_RUN/end-terminal" ]; do sleep 0.1; done
exit 1
EOF2
chmod 755 "$E2E_RUN/late-terminal"
ln -sfn "$E2E_RUN/late-terminal" "$E2E_RUN/terminal-choice/x-terminal-emulator"
backup "$SAMPLE_PASSWORD" 20240703
e2e_press_answering_preview "the backup that never starts"
e2e_expect_window_usable
touch "$E2E_RUN/end-terminal"
wait_until 20 displayed 1 || e2e_fail "no notice was shown for the backup that never started"
seen=$(newest_notice)
expected="備份沒有開始 Backup did not start|終端機沒有執行備份命令，沒有寫入任何檔案，請再試一次。\nThe terminal did not run the backup command; nothing was written. Try again."
[[ $seen == "$expected" ]] || e2e_fail "the notice was"$'\n'"$seen"$'\n'"instead of"$'\n'"$expected"
[[ ! -e $dump ]] || e2e_fail "$dump exists although no backup started"
e2e_log "notice: $seen"
e2e_log "PASS"
