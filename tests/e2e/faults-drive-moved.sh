#!/usr/bin/env bash
# Drive C:'s folder moved away or removed during a backup, while the dump
# waits on a table lock, going into a temporary beside an earlier dump of
# the same name, with something else put at the folder's old path; one
# row each:
#   - moved, a link to another folder in its place (mv c c.old && ln -s
#     c.new c), the dump completing: it is saved whole in the folder it
#     began in, replacing the earlier dump there, and restores to the same
#     database; the terminal closes by itself; the notice names the dump's
#     place now and its own size, not the path it had nor the size of what
#     is there now.
#   - moved, another folder in its place, the dump failing (its session
#     killed on the server): the note in the terminal and the notice name
#     the earlier dump's place now, kept, and end with the utility's own
#     last line.
#   - removed, another folder in its place, the dump completing: it cannot
#     be saved, and the note and the notice say that the earlier dump is
#     gone with the folder, claiming no earlier file kept.
# In each the folder now at the old path keeps its own file of that name
# byte for byte, no folder holds a temporary, and dbbackup stays usable.
# The notices are read on the test's own session bus from a real
# notification service (dunst).
source "$(dirname "$0")/lib/harness.sh"

e2e_begin faults-drive-moved window
e2e_start_server
earlier=$E2E_RUN/earlier.sql
e2e_dump_sample "$earlier"
# What is put at the old path, larger than the dump, so that a size read
# from there could not pass for the dump's.
other=$E2E_RUN/other.sql
{
  echo "-- another folder's dump"
  head -c 5000000 /dev/zero | tr '\0' '-'
} >"$other"
terminals=$E2E_RUN/terminals
log_terminals "$terminals"
e2e_start_display
e2e_start_session_bus
e2e_start_notice_service
e2e_start_dbbackup
real_drive=$(cd "$E2E_DRIVE" && pwd -P)

# Drive C:'s folder moved to $1, with a link to a new folder $2 in its place.
move_linking_new() {
  mv "$E2E_DRIVE" "$1" && mkdir -m 700 "$2" && cp "$other" "$2/$name" && ln -s "$2" "$E2E_DRIVE"
}
# Drive C:'s folder moved to $1, with a new folder in its place.
move_making_new() { mv "$E2E_DRIVE" "$1" && mkdir -m 700 "$E2E_DRIVE" && cp "$other" "$E2E_DRIVE/$name"; }
# Drive C:'s folder removed, with a new folder in its place.
remove_making_new() { rm -rf "$E2E_DRIVE" && mkdir -m 700 "$E2E_DRIVE" && cp "$other" "$E2E_DRIVE/$name"; }

# The dump that waits for the lock ends at once: its session killed on the
# server.
kill_waiting_dump() {
  local session
  session=$(e2e_sql -N -B -e "SELECT id FROM information_schema.processlist
    WHERE state = 'Waiting for table metadata lock'")
  e2e_sql -e "KILL $session" || e2e_fail "the dump's session could not be ended"
}

# name | stamp | the change | how the dump ends (complete: the lock is
# released; killed) | where the dump, or the earlier one, is at the end
# (moved: the folder it began in; none: nowhere).
rows=(
  "moved, a link in its place, the dump complete|20241001|move_linking_new|complete|moved"
  "moved, a folder in its place, the dump failing|20241002|move_making_new|killed|moved"
  "removed, a folder in its place, the dump complete|20241003|remove_making_new|complete|none"
)
row_number=0
for row in "${rows[@]}"; do
  IFS='|' read -r row_name stamp change ending place <<<"$row"
  row_number=$((row_number + 1))
  shots=$E2E_OUT/$row_number
  # Each row starts from a plain drive C: folder holding the earlier dump.
  [[ -L $E2E_DRIVE ]] && rm "$E2E_DRIVE"
  mkdir -p -m 700 "$E2E_DRIVE"
  name=$(basename "$(dump_file_of "$E2E_DRIVE" "$SAMPLE_DATABASE" "$stamp")")
  cp "$earlier" "$E2E_DRIVE/$name"
  moved=$E2E_RUN/c.old-$row_number new=$E2E_RUN/c.new-$row_number
  target=$(e2e_typed_dump_file "$SAMPLE_DATABASE" "$stamp")

  e2e_hold_dumps "$SAMPLE_DATABASE" orders
  e2e_fill_sample_form "$SAMPLE_DATABASE" "$stamp"
  e2e_press_and_answer "$shots-box" "$row_name" command.com ok yes
  e2e_wait_for_terminal "$SAMPLE_DATABASE$stamp"
  one_waits() { [[ $(e2e_dumps_waiting) -eq 1 ]]; }
  wait_until 10 one_waits || e2e_fail "$row_name: the dump does not wait for the lock"
  temporary=$(find "$E2E_DRIVE" -mindepth 1 -name '.*' -printf '%P')
  [[ -n $temporary ]] || e2e_fail "$row_name: the dump goes into no temporary"

  "$change" "$moved" "$new" || e2e_fail "$row_name: drive C:'s folder could not be changed"
  e2e_log "$row_name: drive C:'s folder changed by $change, $temporary in it"
  screenshot "$shots-dump-waits.png"
  at_old_path=$E2E_DRIVE/$name
  [[ $change == move_linking_new ]] && at_old_path=$new/$name
  [[ $place == moved ]] && place_now=$(cd "$moved" && pwd -P)/$name || place_now=$real_drive/$name

  [[ $ending == killed ]] && kill_waiting_dump
  e2e_release_dumps
  notice_shown() { e2e_notices_displayed 1; }
  wait_until 60 notice_shown || e2e_fail "$row_name: no notice was shown"
  screenshot "$shots-notice.png"
  seen=$(e2e_newest_notice)

  case $row_name in
    "moved, a link in its place, the dump complete")
      wait_until 10 proc_gone "$interpreter" ||
        e2e_fail "$row_name: command.com still runs after its dump: it holds its window open on a failure"
      wait_until 10 window_gone "$terminal" || e2e_fail "$row_name: the terminal stayed open after the dump"
      dump_completed "$moved/$name" ||
        e2e_fail "$row_name: no complete dump in the folder it began in (files: $(ls -lA "$moved"))"
      e2e_expect_same_as_database "$moved/$name" "$SAMPLE_DATABASE"
      size=$(awk -v bytes="$(stat -c %s "$moved/$name")" 'BEGIN { printf "%.1f", bytes / 1e6 }')
      [[ $seen =~ ^"備份完成 Backup complete|$place_now\\n$size MB，"[0-9]+" 秒 ($size MB in "[0-9]+" s)"$ ]] ||
        e2e_fail "$row_name: the notice was"$'\n'"$seen"$'\n'"instead of naming $place_now, $size MB"
      ;;
    "moved, a folder in its place, the dump failing")
      said="mysqldump: Got error: 2013: \"Lost connection to server during query\" when using LOCK TABLES"
      e2e_expect_failure_shown "$terminals" \
        "$said"$'\n'"$(e2e_failure_note 2 "$target" kept "$said" "$place_now")" "$shots-terminal.png" "$row_name"
      expected="備份失敗 Backup failed|命令失敗 (結束代碼 2) The command failed (exit code 2)\\n原有的檔案已保留 The earlier file was kept: $place_now\\n$said"
      [[ $seen == "$expected" ]] ||
        e2e_fail "$row_name: the notice was"$'\n'"$seen"$'\n'"instead of"$'\n'"$expected"
      e2e_expect_same_bytes "$earlier" "$moved/$name" "$row_name: the earlier dump, after the dump"
      e2e_close_failed_terminal
      ;;
    "removed, a folder in its place, the dump complete")
      cannot_save="無法儲存 $target：No such file or directory。"$'\n'"Cannot save $target: No such file or directory."
      e2e_expect_failure_shown "$terminals" \
        "$cannot_save"$'\n'"$(e2e_failure_note 1 "$target" gone "" "$place_now")" "$shots-terminal.png" "$row_name"
      expected="備份失敗 Backup failed|${cannot_save/$'\n'/ }\\n沒有寫入任何檔案，原有的檔案也已不在 Nothing was written, and the earlier file is gone: $place_now"
      [[ $seen == "$expected" ]] ||
        e2e_fail "$row_name: the notice was"$'\n'"$seen"$'\n'"instead of"$'\n'"$expected"
      e2e_close_failed_terminal
      ;;
    *) e2e_fail "no row $row_name" ;;
  esac
  e2e_log "$row_name: notice: $seen"
  e2e_expect_same_bytes "$other" "$at_old_path" "$row_name: at the old path, after the dump"
  left=$(find "$moved" "$new" "$E2E_DRIVE/" -mindepth 1 -name '.*' -printf '%p ' 2>/dev/null || true)
  [[ -z $left ]] || e2e_fail "$row_name: temporary files are left: $left"
  e2e_expect_window_usable
done
e2e_log "PASS"
