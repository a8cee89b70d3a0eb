#!/usr/bin/env bash
# The line that shows a dump waiting and growing, in Chinese and then in
# English. The backup of a database of about 24 MB waits first on a table
# lock, before the dump utility has written a byte: the terminal shows
# "等待 mysqldump 回應…N 秒 Waiting for mysqldump to respond… N s", redrawn
# in place; after ten seconds of it, two lines above it say what closing
# the window does. Once the lock is gone, the utility is stopped (SIGSTOP,
# as a stalled server would hold it) when data has reached the file: while
# it stands, the terminal shows "已寫入 X.Y MB，N 秒 X.Y MB written in N s"
# with the size of what is written, in the same place. Once it goes on and
# completes, the line is off the screen, the dump holds nothing of it (no
# such text, no carriage return, no escape) and restores to the same
# database.
source "$(dirname "$0")/lib/harness.sh"

e2e_begin dump-progress window
e2e_start_server
database=big
e2e_load_large "$database" 24
# Random bytes hold escapes, which the dump carries as they are; no other
# byte the line is made of comes through the dump unescaped.
e2e_sql -e "UPDATE \`$database\`.filler SET body = REPLACE(body, 0x1B, 0x20)"
terminals=$E2E_RUN/terminals
log_terminals "$terminals"
e2e_start_dbbackup

stamp=20241101
e2e_hold_dumps "$database" filler
e2e_fill_sample_form "$database" "$stamp"
e2e_press_answering_preview "the backup"
e2e_wait_for_terminal "$database$stamp"
log=
terminal_logged() { log=$(terminal_log "$terminal" "$terminals"); }
wait_until 10 terminal_logged || e2e_fail "the terminal keeps no log"

text=
# Under the line naming the file on this system that the dump goes to.
first=$(e2e_target_line "$(e2e_typed_dump_file "$database" "$stamp")")
hint='關閉此視窗就會停止備份，同名的原有檔案保持不變。'$'\n''Closing this window stops the backup and leaves any earlier file as it was.'
waiting='^等待 mysqldump 回應…[0-9]+ 秒 Waiting for mysqldump to respond… [0-9]+ s$'
# The hint, ten seconds into the wait, may be there already on a slow day.
waiting_shown() {
  text=$(render_terminal_log "$log") && [[ ${text%%$'\n'*} == "$first" ]] &&
    [[ ${text#"$first"$'\n'} =~ $waiting || ${text#"$first"$'\n'"$hint"$'\n'} =~ $waiting ]]
}
wait_until 10 waiting_shown ||
  e2e_fail "the terminal shows"$'\n'"$text"$'\n'"instead of $first"$'\n'"等待 mysqldump 回應…N 秒 Waiting for mysqldump to respond… N s"
grep -qP "\\r等待 mysqldump 回應…\\d+ 秒 Waiting for mysqldump to respond… \\d+ s\\e\\[K" "$log" ||
  e2e_fail "the terminal's log holds no waiting line drawn in place: $(od -c "$log" | head -n 5)"
screenshot "$E2E_OUT/0-waiting.png" "$terminal"
e2e_log "the terminal shows, before the first byte: $text"
# The hint comes by the line's own clock, ten seconds into the wait.
hint_shown() {
  text=$(render_terminal_log "$log") &&
    [[ ${text%%$'\n'*} == "$first" && ${text#*$'\n'} == "$hint"$'\n'* ]] &&
    [[ ${text#"$first"$'\n'"$hint"$'\n'} =~ $waiting ]]
}
wait_until 30 hint_shown ||
  e2e_fail "the terminal shows"$'\n'"$text"$'\n'"instead of $first"$'\n'"$hint"$'\n'"and the waiting line"
# Seen while the utility has written nothing: the lock still holds it.
temporary=$(find "$E2E_DRIVE" -maxdepth 1 -name ".$database$stamp.sql.*" -print -quit)
[[ -n $temporary && ! -s $temporary && $(e2e_dumps_waiting) -eq 1 ]] ||
  e2e_fail "the dump did not wait for the lock before its first byte (temporary file: ${temporary:-none}" \
    "of $(stat -c %s "$temporary" 2>/dev/null || echo no) bytes, $(e2e_dumps_waiting) waiting)"
screenshot "$E2E_OUT/1-hint.png" "$terminal"
e2e_log "the terminal shows, after ten seconds of waiting: $text"
e2e_release_dumps

utility=
written=
data_written() {
  utility=$(dump_utility_pids "$E2E_DRIVE")
  written=$(find "$E2E_DRIVE" -maxdepth 1 -name ".$database$stamp.sql.*" -size +0c -print -quit)
  [[ -n $utility && -n $written ]]
}
wait_until 20 data_written || e2e_fail "no data reached a temporary file while the utility ran"
kill -STOP "$utility" 2>/dev/null ||
  e2e_fail "the dump utility ended before it could be stopped; take a larger database"
size=$(stat -c %s "$written")
megabytes=$(awk -v bytes="$size" 'BEGIN { printf "%.1f", bytes / 1e6 }')
e2e_log "the dump utility stopped with $size bytes written"

# The hint stays above it: it is as true while the dump is written.
progress="^已寫入 $megabytes MB，[0-9]+ 秒 $megabytes MB written in [0-9]+ s\$"
line_shown() {
  text=$(render_terminal_log "$log") && [[ $text == "$first"$'\n'"$hint"$'\n'* ]] &&
    [[ ${text#"$first"$'\n'"$hint"$'\n'} =~ $progress ]]
}
wait_until 5 line_shown ||
  e2e_fail "the terminal shows"$'\n'"$text"$'\n'"instead of $first"$'\n'"$hint"$'\n'"已寫入 $megabytes MB，N 秒 $megabytes MB written in N s"
# Drawn from the line's start and erased to its end, as the terminal got it.
grep -qP "\\r已寫入 \\d+\\.\\d MB，\\d+ 秒 \\d+\\.\\d MB written in \\d+ s\\e\\[K" "$log" ||
  e2e_fail "the terminal's log holds no line drawn in place: $(od -c "$log" | head -n 5)"
screenshot "$E2E_OUT/2-progress.png" "$terminal"
e2e_log "the terminal shows: $text"

kill -CONT "$utility"
wait_for_dump "$dump" 60 "$E2E_DRIVE" || e2e_fail "no complete dump in $dump within 60 s"
wait_until 10 window_gone "$terminal" || e2e_fail "the terminal stayed open after a good dump"
text=$(render_terminal_log "$log")
[[ $text == "$first"$'\n'"$hint" ]] || e2e_fail "the terminal was left showing"$'\n'"$text"
! LC_ALL=C grep -qE '已寫入|等待' "$dump" || e2e_fail "the dump holds the progress line"
tr -d '\r\033' <"$dump" | cmp -s - "$dump" || e2e_fail "the dump holds carriage returns or escapes"
e2e_log "dump complete: $(stat -c %s "$dump") bytes; the terminal showed" \
  "$(grep -c '等待' <(tr '\r' '\n' <"$log")) waiting and $(grep -c '已寫入' <(tr '\r' '\n' <"$log")) progress lines"
e2e_expect_same_as_database "$dump" "$database"
e2e_log "PASS"
