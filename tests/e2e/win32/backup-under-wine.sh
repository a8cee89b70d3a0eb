#!/usr/bin/env bash
# Usage: backup-under-wine.sh DBBACKUP.EXE WINDOWPROBE.EXE DUMPRELAY.EXE
#
# One whole backup under Wine, made as a user makes it: dbbackup.exe's
# window on an X server of the test's own, the five fields typed (the
# database, 商店, pasted: Wine takes no typed keys for characters its
# keyboard map lacks, as a user without an input method would paste it),
# the button pressed, the preview read and answered; command.com, beside
# dbbackup.exe, runs the dump in a console window of its own and the dump
# lands in c:\商店YYYYMMDD.sql, today's stamp as the window filled it in.
# That file restores to the same database, table for table.
#
# The dump utility is this system's own. Wine does start a host program
# through a symbolic link with an .exe name, redirection included, but
# hands back no process handle: command.com could not wait for it or learn
# its exit status, and would take the dump for a failure. So
# c:\mysql\bin\mysqldump.exe is our relay (DumpRelay.cpp), a Windows
# program that runs the real utility through such a link and ends with its
# status.
#
# Decided by events alone: the window mapping, the message box shown and
# gone, command.com's process and console window, the dump's closing line.
source "$(dirname "$0")/../../e2e/lib/harness.sh"
source "$E2E_SCRIPTS/lib/wine.sh"

[[ $# -eq 3 ]] || {
  echo "usage: $0 DBBACKUP.EXE WINDOWPROBE.EXE DUMPRELAY.EXE" >&2
  exit 2
}
dbbackup_exe=$(realpath "$1")
probe_exe=$(realpath "$2")
relay_exe=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)

e2e_begin backup-under-wine
# Wine's folder goes first, while the X server its programs draw on still
# runs; then the harness's cleanup (the servers, the run folder).
trap 'status=$?; wine_prefix_stop; (exit $status); e2e_end' EXIT

database=商店
title="MySQL 資料庫備份"
# The program's file name, as the message boxes take it.
box_title=dbbackup
utility=$(command -v mysqldump || command -v mariadb-dump) ||
  e2e_fail "no dump utility (mysqldump or mariadb-dump) on PATH"

e2e_start_server
# The sample under a database name of Chinese characters, which the server
# keeps in utf8mb4, readable by the sample account.
sed -e "s/^CREATE DATABASE shop /CREATE DATABASE \`$database\` /" \
  -e "s/^USE shop;/USE \`$database\`;/" "$E2E_ROOT/tests/e2e/data/shop.sql" | e2e_sql ||
  e2e_fail "loading the sample as database $database failed"
for host in 127.0.0.1 localhost; do
  printf "GRANT SELECT, LOCK TABLES, SHOW VIEW, TRIGGER, EVENT ON \`%s\`.* TO '%s'@'%s';\n" \
    "$database" "$SAMPLE_ACCOUNT" "$host"
done | e2e_sql || e2e_fail "the sample account may not read database $database"

xvfb_start "$E2E_RUN/x" $$ || e2e_fail "Xvfb did not start"
# A Wine folder of the test's own, made while its X server runs, rather
# than the test run's (scripts/test-windows, made without a display for
# the console programs): there the window took 10 s and more to appear,
# here half a second, for about 6 s to make the folder; and drive C: is
# the test's alone.
started=$(now_usec)
source "$E2E_SCRIPTS/lib/wine-fonts.sh"
wine_prefix_start wine_fonts_install || e2e_fail "the Wine folder did not come up"
e2e_log "Wine folder $WINEPREFIX ready in $((($(now_usec) - started) / 1000)) ms"

drive_c=$WINEPREFIX/drive_c
mkdir -p "$drive_c/mysql/bin/native"
cp "$relay_exe" "$drive_c/mysql/bin/mysqldump.exe"
ln -s "$here/native-dump.sh" "$drive_c/mysql/bin/native/mysqldump.exe"
before=$(ls -A "$drive_c")

# The programs this test starts under Wine carry DBBACKUP_DRIVE_C, which
# the Windows programs ignore, as the Linux tests' programs do: the
# harness's helpers know them by it, and its cleanup ends them too.
wine_processes() {
  local pid
  for pid in $(processes_of_drive "$E2E_DRIVE"); do
    proc_alive "$pid" && printf '%s(%s) ' "$(process_name "$pid")" "$pid"
  done
  return 0
}
command_com_gone() { ! interpreter_running "$E2E_DRIVE"; }

# The date stamp the window fills in; a run across midnight may see either.
stamp_before=$(date +%Y%m%d)
mkdir -p "$E2E_RUN/home"
(
  cd "$E2E_RUN" &&
    HOME="$E2E_RUN/home" MYSQL_TCP_PORT="$E2E_PORT" DBBACKUP_DRIVE_C="$E2E_DRIVE" \
      exec wine "$dbbackup_exe"
) >"$E2E_RUN/dbbackup.log" 2>&1 &
window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1) ||
  true
[[ -n $window ]] || e2e_fail "no window titled $title mapped within 30 s"
DBBACKUP_PID=$(xdotool getwindowpid "$window") || e2e_fail "window $window names no process"
e2e_log "dbbackup.exe runs as process $DBBACKUP_PID, window $window"

printf '%s' "$SAMPLE_HOST" | set_field "$window" host
printf '%s' "$SAMPLE_ACCOUNT" | set_field "$window" account
printf '%s' "$SAMPLE_PASSWORD" | set_field "$window" password
# xclip keeps serving the clipboard in the background until the X server
# ends; its output must not hold the test's open.
printf '%s' "$database" | xclip -selection clipboard -i >/dev/null 2>&1 ||
  e2e_fail "the clipboard could not be set"
click_control "$window" "${DBBACKUP_FIELDS[database]}"
send_keys "$window" ctrl+a BackSpace ctrl+v
screenshot "$E2E_OUT/1-form.png"

# The dump waits on a table lock until its command.com and console window
# have been seen: a dump this small would be over before.
e2e_hold_dumps "$database" orders
press_backup_button "$window"
box_report=$(wine "$probe_exe" message-box "$box_title" 2>&1) ||
  e2e_fail "no preview box: $box_report"
screenshot "$E2E_OUT/2-preview.png"
stamp=$(date +%Y%m%d)
[[ $box_report == *"> c:\\$database$stamp_before.SQL"* ]] && stamp=$stamp_before
masked=${SAMPLE_PASSWORD//?/*}
# WindowProbe's report: caption, owner, place, text and buttons.
expected="box \"$box_title\" owner none centred
text \"c:\\mysql\\bin\\mysqldump --routines -u $SAMPLE_ACCOUNT -p$masked -h $SAMPLE_HOST $database > c:\\$database$stamp.SQL\"
button \"OK\" default"
[[ $box_report == "$expected" ]] ||
  e2e_fail "the preview box shows"$'\n'"$box_report"$'\n'"instead of"$'\n'"$expected"
e2e_log "preview: $(sed -n 's/^text //p' <<<"$box_report")"
box=$(wait_for_dialog "$DBBACKUP_PID" "$window" 10) || e2e_fail "the preview box is not mapped"
send_keys "$box" Return
wine "$probe_exe" no-message-box "$box_title" >/dev/null || e2e_fail "the preview stays on Enter"

wait_until 20 interpreter_running "$E2E_DRIVE" || e2e_fail "no command.com runs: $(wine_processes)"
console=$(wait_for_new_line 20 "$window" windows_named 'command\.com') ||
  e2e_fail "command.com shows no console window"
[[ $(xdotool getwindowpid "$console") != "$DBBACKUP_PID" ]] ||
  e2e_fail "command.com's console is a window of dbbackup.exe's"
screenshot "$E2E_OUT/3-console.png"
e2e_log "command.com runs, console window $console: $(window_title "$console")"
e2e_release_dumps

dump=$drive_c/$database$stamp.sql
dump_done() { dump_completed "$dump" && command_com_gone && window_gone "$console"; }
wait_until 60 dump_done ||
  e2e_fail "no complete $dump with command.com and its console gone within 60 s" \
    "(drive C: holds: $(ls -A "$drive_c" | paste -sd ' '); running: $(wine_processes))"
e2e_log "dump complete: $(stat -c %s "$dump") bytes in $database$stamp.sql"
e2e_log "notice copies of command.com running: $(notice_pids "$E2E_DRIVE" | paste -sd ' ')"

# Exactly one new entry on drive C:, by its UTF-8 name: no temporary
# (".NAME.XXXXXX") is left beside it.
expected_entries=$(printf '%s\n%s\n' "$before" "$database$stamp.sql" | LC_ALL=C sort)
entries=$(ls -A "$drive_c" | LC_ALL=C sort)
[[ $entries == "$expected_entries" ]] ||
  e2e_fail "drive C: holds"$'\n'"$entries"$'\n'"instead of"$'\n'"$expected_entries"
proc_alive "$DBBACKUP_PID" && window_viewable "$window" ||
  e2e_fail "dbbackup.exe or its window is gone after the backup"

e2e_expect_same_as_database "$dump" "$database"
sed 's/^/  /' "$E2E_OUT/comparison.txt"
screenshot "$E2E_OUT/4-after-dump.png"
e2e_log "PASS (dump utility: $utility)"
