#!/usr/bin/env bash
# The desktop notice at a backup's end, on a session bus of the test's own
# with a real notification service (dunst) on the test's X server: with no
# service yet, a backup completes and nothing is printed; then a completed
# backup shows one notice naming the file on this system, its size and
# time, with no action while the desktop has no program for folders; a
# failed one (access denied over an earlier dump, an unknown database) shows
# the reason, what became of the file, and the utility's own last line. With
# a program for folders (a desktop file the real xdg-mime names the default)
# the action opens the folder through the real xdg-open; with one that
# fails, a second notice says so with the folder and the file; with a file
# manager on the bus (a stand-in owning its freedesktop name) the action asks
# it to show the file, by its file URI, and one that refuses is followed by
# xdg-open. One whose terminal is still up when the launch stops waiting and
# then ends before command.com takes the command says that the backup did
# not start.
source "$(dirname "$0")/lib/harness.sh"

e2e_begin backup-notice window
e2e_start_server
# Granted but never created: the account may use it, the server has none.
e2e_sql -e "GRANT SELECT ON \`gone\`.* TO '$SAMPLE_ACCOUNT'@'127.0.0.1'"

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

# The desktop's programs for each type come from the run's own folders, with
# the system's MIME database: none for folders until a case names one.
xdg=$E2E_RUN/xdg
mkdir -p "$xdg/data/applications" "$xdg/config" "$xdg/data-dirs" "$xdg/config-dirs"
ln -s /usr/share/mime "$xdg/data-dirs/mime"
desktop=(XDG_DATA_HOME="$xdg/data" XDG_DATA_DIRS="$xdg/data-dirs" XDG_CONFIG_HOME="$xdg/config"
  XDG_CONFIG_DIRS="$xdg/config-dirs" XDG_CURRENT_DESKTOP=X-Generic)
DBBACKUP_ENVIRONMENT+=("${desktop[@]}")
# A program for folders, $1.desktop running $2 on the folder, made the
# desktop's default by xdg-mime.
folder_program() {
  printf '[Desktop Entry]\nType=Application\nName=%s\nExec=%s %%f\nMimeType=inode/directory;\n' \
    "$1" "$2" >"$xdg/data/applications/$1.desktop"
  env "${desktop[@]}" xdg-mime default "$1.desktop" inode/directory
}
# One that records the folder it is asked to open.
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s/opened.part" && mv "%s/opened.part" "%s/opened"\n' \
  "$E2E_RUN" "$E2E_RUN" "$E2E_RUN" >"$E2E_RUN/files"
chmod 755 "$E2E_RUN/files"

# Every notice asked of the service, as the bus carries it.
dbus-monitor "type='method_call',interface='org.freedesktop.Notifications',member='Notify'" \
  >"$E2E_RUN/notify.log" 2>&1 &
monitoring() { grep -q NameAcquired "$E2E_RUN/notify.log"; }
wait_until 10 monitoring || e2e_fail "dbus-monitor did not start (log: $(<"$E2E_RUN/notify.log"))"
# The actions ("key|label" each, ";" between) of the notice asked whose body
# holds $1, once the bus has carried it.
actions_of() {
  python3 - "$E2E_RUN/notify.log" "$1" <<'EOF2'
import re, sys
log = open(sys.argv[1]).read()
for message in re.split(r"^(?=method call |signal |method return |error )", log, flags=re.M):
    if "member=Notify\n" not in message:
        continue
    # app name, icon, summary, body; a body's later lines start at the margin
    strings = re.findall(r'^ {3}string "(.*?)"$', message, re.M | re.S)
    actions = re.search(r"^ {3}array \[\n(.*?)^ {3}\]", message, re.M | re.S).group(1)
    if sys.argv[2] in strings[3]:
        labels = re.findall(r'string "(.*?)"', actions)
        print(";".join(k + "|" + v for k, v in zip(labels[::2], labels[1::2])))
        sys.exit(0)
sys.exit(1)
EOF2
}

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

e2e_start_notice_service

e2e_log "a completed backup"
backup "$SAMPLE_PASSWORD" 20240702
e2e_press_answering_preview "the completed backup"
wait_for_dump "$dump" 60 "$E2E_DRIVE" || e2e_fail "no complete dump in $dump"
wait_until 20 e2e_notices_displayed 1 || e2e_fail "no notice was shown for the completed backup"
screenshot "$E2E_OUT/1-notice.png"
wait_until 10 actions_of "$real_drive/shop20240702.sql" >/dev/null ||
  e2e_fail "the bus carried no notice of the completed backup"
actions=$(actions_of "$real_drive/shop20240702.sql")
[[ -z $actions ]] || e2e_fail "with no program for folders the notice offered $actions"
size=$(awk -v bytes="$(stat -c %s "$dump")" 'BEGIN { printf "%.1f", bytes / 1e6 }')
seen=$(e2e_newest_notice)
[[ $seen =~ ^"備份完成 Backup complete|$real_drive/shop20240702.sql\\n$size MB，"[0-9]+" 秒 ($size MB in "[0-9]+" s)"$ ]] ||
  e2e_fail "the completed backup's notice was"$'\n'"$seen"
e2e_log "notice: $seen; no action"

# Failed backups, one row each: name | database | password | stamp |
# answers to the boxes (a replace question where an earlier dump is there)
# | what became of the file, up to its place | the utility's last line,
# which ends the notice.
rows=(
  "access denied, over an earlier dump|$SAMPLE_DATABASE|not-the-password|20240702|ok yes|原有的檔案已保留 The earlier file was kept: |$E2E_ACCESS_DENIED"
  "unknown database, no earlier dump|gone|$SAMPLE_PASSWORD|20240704|ok|沒有寫入任何檔案 Nothing was written to |mysqldump: Got error: 1049: \"Unknown database 'gone'\" when selecting the database"
)
for row in "${rows[@]}"; do
  IFS='|' read -r name database password stamp answers outcome said <<<"$row"
  e2e_log "a failed backup: $name"
  file=$(dump_file_of "$E2E_DRIVE" "$database" "$stamp")
  fill_backup_form "$DBBACKUP_WINDOW" "$SAMPLE_HOST" "$SAMPLE_ACCOUNT" "$password" "$database" "$stamp"
  e2e_press_and_answer "$E2E_OUT/2-$database-box" "$name" command.com $answers
  wait_until 20 e2e_notices_displayed 1 || e2e_fail "$name: no notice was shown"
  screenshot "$E2E_OUT/2-$database-notice.png"
  seen=$(e2e_newest_notice)
  expected="備份失敗 Backup failed|命令失敗 (結束代碼 2) The command failed (exit code 2)\\n$outcome$real_drive/$(basename "$file")\\n$said"
  [[ $seen == "$expected" ]] || e2e_fail "$name: the notice was"$'\n'"$seen"$'\n'"instead of"$'\n'"$expected"
  e2e_log "notice: $seen"
done

# Completes a backup with stamp $1, waits for its notice and checks that it
# offers to open the folder; sets $dump.
completed_backup_offering() {
  backup "$SAMPLE_PASSWORD" "$1"
  e2e_press_answering_preview "the backup $1"
  # The failed backup's command.com still waits in its window for Enter.
  wait_until 60 dump_completed "$dump" || e2e_fail "no complete dump in $dump"
  wait_until 20 e2e_notices_displayed 1 || e2e_fail "no notice was shown for the backup $1"
  wait_until 10 actions_of "$real_drive/${dump##*/}" >/dev/null ||
    e2e_fail "the bus carried no notice of the backup $1"
  actions=$(actions_of "$real_drive/${dump##*/}")
  [[ $actions == "default|打開資料夾 Open folder" ]] ||
    e2e_fail "the notice of the backup $1 offered '$actions'"
}

e2e_log "a program for folders: the action opens the folder through xdg-open"
folder_program stand-in-files "$E2E_RUN/files"
completed_backup_offering 20240704
dunstctl action 0
opened() { [[ -s $E2E_RUN/opened ]]; }
wait_until 10 opened || e2e_fail "the notice's action opened nothing"
[[ $(<"$E2E_RUN/opened") == "$real_drive" ]] ||
  e2e_fail "the notice's action opened $(<"$E2E_RUN/opened"), not $real_drive"
dunstctl close-all
e2e_log "its action opened $real_drive"

e2e_log "a program for folders that fails: a second notice says so"
folder_program failing-files "$(type -P false)"
completed_backup_offering 20240705
dunstctl action 0
failure_notice_asked() { actions_of "備份檔是 $real_drive/shop20240705.sql" >/dev/null; }
wait_until 20 failure_notice_asked || e2e_fail "no notice said that the folder was not opened"
screenshot "$E2E_OUT/3-not-opened.png"
seen=$(e2e_newest_notice)
expected="無法打開資料夾 Cannot open the folder|無法打開資料夾 $real_drive：xdg-open 失敗 (結束代碼 4)。備份檔是 $real_drive/shop20240705.sql。\nCannot open the folder $real_drive: xdg-open failed (exit code 4). The backup is $real_drive/shop20240705.sql."
[[ $seen == "$expected" ]] || e2e_fail "the notice was"$'\n'"$seen"$'\n'"instead of"$'\n'"$expected"
e2e_log "notice: $seen"

# A file manager on the bus, recording into $1, refusing with $2 if given;
# sets $file_manager (its process).
start_file_manager() {
  "$E2E_BIN_DIR/stand_in_file_manager" "$@" >"$1.log" 2>&1 &
  file_manager=$!
  file_manager_ready() { grep -qx ready "$1.log"; }
  wait_until 10 file_manager_ready "$1" ||
    e2e_fail "the stand-in file manager did not start (log: $(<"$1.log"))"
}

e2e_log "a file manager on the bus: the action shows the file in it"
start_file_manager "$E2E_RUN/shown"
# "#" ends a URI's path unless escaped.
completed_backup_offering '2024#0706'
dunstctl action 0
shown() { [[ -s $E2E_RUN/shown ]]; }
wait_until 10 shown || e2e_fail "the file manager was asked nothing"
expected="ShowItems"$'\n'"file://$real_drive/shop2024%230706.sql"$'\n'"startup-id="
[[ $(<"$E2E_RUN/shown") == "$expected" ]] ||
  e2e_fail "the file manager was asked"$'\n'"$(<"$E2E_RUN/shown")"$'\n'"instead of"$'\n'"$expected"
dunstctl close-all
e2e_log "the file manager was asked: $(paste -sd ' ' "$E2E_RUN/shown")"

e2e_log "a file manager that cannot show the file: xdg-open opens the folder"
stop_pid "$file_manager" 2
start_file_manager "$E2E_RUN/refused" "The file cannot be shown"
folder_program stand-in-files "$E2E_RUN/files"
rm "$E2E_RUN/opened"
completed_backup_offering 20240707
dunstctl action 0
wait_until 10 opened || e2e_fail "after the file manager's refusal nothing was opened"
[[ $(<"$E2E_RUN/opened") == "$real_drive" && -s $E2E_RUN/refused ]] ||
  e2e_fail "after the file manager's refusal $(<"$E2E_RUN/opened") was opened, not $real_drive"
dunstctl close-all
e2e_log "its action opened $real_drive"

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
wait_until 20 e2e_notices_displayed 1 || e2e_fail "no notice was shown for the backup that never started"
seen=$(e2e_newest_notice)
expected="備份沒有開始 Backup did not start|終端機沒有執行備份命令，沒有寫入任何檔案，請再試一次。\nThe terminal did not run the backup command; nothing was written. Try again."
[[ $seen == "$expected" ]] || e2e_fail "the notice was"$'\n'"$seen"$'\n'"instead of"$'\n'"$expected"
[[ ! -e $dump ]] || e2e_fail "$dump exists although no backup started"
e2e_log "notice: $seen"
e2e_log "PASS"
