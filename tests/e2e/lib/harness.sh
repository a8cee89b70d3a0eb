# What every end-to-end test does around its own steps: a run folder of its
# own (drive C:, the database server, the X server), cleanup however the
# test ends, skipping when dbbackup is not built yet, artifacts, failing
# with a reason.
#
# Sourced by the tests. ctest passes E2E_BIN_DIR (the build's bin folder) and
# E2E_ARTIFACTS (where screenshots and logs go); run by hand, they default to
# build/bin and build/artifacts.

set -euo pipefail

E2E_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
E2E_SCRIPTS=$E2E_ROOT/scripts
source "$E2E_SCRIPTS/lib/process.sh"
source "$E2E_SCRIPTS/lib/drive-window.sh"
source "$E2E_SCRIPTS/lib/backup-run.sh"
source "$E2E_SCRIPTS/lib/sample-account.sh"

E2E_BIN_DIR=${E2E_BIN_DIR:-$E2E_ROOT/build/bin}
E2E_SKIP=77

e2e_log() { echo "[$E2E_NAME $(date +%T.%N | cut -c1-12)] $*"; }

e2e_fail() {
  echo "[$E2E_NAME] FAIL: $*" >&2
  e2e_keep_evidence
  exit 1
}

# Screenshot and logs of a failing test, for reading afterwards.
e2e_keep_evidence() {
  [[ -n "${DISPLAY:-}" ]] && screenshot "$E2E_OUT/failure.png" || true
  cp "$E2E_RUN/dbbackup.log" "$E2E_OUT/" 2>/dev/null || true
  cp "$E2E_RUN/db/error.log" "$E2E_OUT/server-error.log" 2>/dev/null || true
  echo "[$E2E_NAME] evidence in $E2E_OUT" >&2
}

# Starts a test named $1. With "window" as $2 the test drives dbbackup's
# window and is skipped while dbbackup is not built; nothing else skips it.
e2e_begin() {
  E2E_NAME=$1
  local needs=${2:-}
  E2E_OUT=${E2E_ARTIFACTS:-$E2E_ROOT/build/artifacts}/$E2E_NAME
  E2E_DBBACKUP=$E2E_BIN_DIR/dbbackup
  if [[ $needs == window && ! -x "$E2E_DBBACKUP" ]]; then
    echo "[$E2E_NAME] SKIP: $E2E_DBBACKUP is not built yet"
    exit $E2E_SKIP
  fi
  rm -rf "$E2E_OUT"
  mkdir -p "$E2E_OUT"
  E2E_RUN=$(mktemp -d "${TMPDIR:-/tmp}/dbbackup-e2e.XXXXXX")
  E2E_DRIVE=$E2E_RUN/c
  mkdir -p "$E2E_DRIVE"
  # Runs however this shell ends; the guard covers a kill that skips traps.
  E2E_GUARD=$(on_exit_of $$ "$E2E_ROOT/tests/e2e/lib/cleanup-run" "$E2E_RUN")
  trap e2e_end EXIT
  trap 'exit 130' INT TERM HUP
}

e2e_end() {
  local status=$? job
  trap - EXIT
  # A second Ctrl-C must not cut the cleanup short.
  trap '' INT TERM HUP
  # Background loops of the test itself would keep its output open.
  for job in $(jobs -p); do stop_pid "$job" 2; done
  stop_pid "$E2E_GUARD" 2
  "$E2E_ROOT/tests/e2e/lib/cleanup-run" "$E2E_RUN"
  exit $status
}

# A database server of this test's own holding the sample database; sets
# E2E_PORT. Options go to `mariadb-sandbox start` (--tls).
e2e_start_server() {
  "$E2E_SCRIPTS/mariadb-sandbox" start "$E2E_RUN/db" "$@" ||
    e2e_fail "the database server did not start"
  "$E2E_SCRIPTS/mariadb-sandbox" load-sample "$E2E_RUN/db" || e2e_fail "loading the sample failed"
  E2E_PORT=$(<"$E2E_RUN/db/port")
}

e2e_sql() { "$E2E_SCRIPTS/mariadb-sandbox" sql "$E2E_RUN/db" "$@"; }

# An X server of this test's own (exports DISPLAY), with the terminal that
# dbbackup will open chosen; for a test that starts programs on it before
# dbbackup.
e2e_start_display() {
  e2e_choose_terminal
  xvfb_start "$E2E_RUN/x" || e2e_fail "Xvfb did not start"
  E2E_DISPLAY_STARTED=1
}

# dbbackup on the test's X server, which is started unless it runs; sets
# DBBACKUP_PID and DBBACKUP_WINDOW.
e2e_start_dbbackup() {
  [[ -n ${E2E_DISPLAY_STARTED:-} ]] || e2e_start_display
  start_dbbackup "$E2E_DBBACKUP" "$E2E_DRIVE" "$E2E_PORT" "$E2E_RUN" ||
    e2e_fail "dbbackup's window did not appear"
  e2e_log "dbbackup runs as process $DBBACKUP_PID, window $DBBACKUP_WINDOW on $DISPLAY"
}

# A session bus of the test's own (exports DBUS_SESSION_BUS_ADDRESS, which
# dbbackup gets too). It and the services it starts carry the test's drive
# C:, so the cleanup ends them, and a home folder of the run's, where they
# keep their settings.
e2e_start_session_bus() {
  local address_file=$E2E_RUN/bus-address
  mkdir -p "$E2E_RUN/home"
  HOME=$E2E_RUN/home DBBACKUP_DRIVE_C=$E2E_DRIVE dbus-run-session -- \
    sh -c 'printf "%s\n" "$DBUS_SESSION_BUS_ADDRESS" >"$1.part" && mv "$1.part" "$1" && exec tail -f /dev/null' \
    _ "$address_file" >"$E2E_RUN/bus.log" 2>&1 &
  e2e_bus_address_written() { [[ -s $address_file ]]; }
  wait_until 10 e2e_bus_address_written ||
    e2e_fail "the session bus did not start (log: $(<"$E2E_RUN/bus.log"))"
  DBUS_SESSION_BUS_ADDRESS=$(<"$address_file")
  export DBUS_SESSION_BUS_ADDRESS
  DBBACKUP_ENVIRONMENT+=("DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS")
}

# A real notification service, dunst, on the test's X server and session
# bus, keeping its settings in the run's home folder.
e2e_start_notice_service() {
  command -v dunst >/dev/null || e2e_fail "dunst is not installed (scripts/setup installs it)"
  mkdir -p "$E2E_RUN/home"
  HOME=$E2E_RUN/home dunst >"$E2E_RUN/dunst.log" 2>&1 &
  e2e_notice_service_up() { dunstctl count displayed >/dev/null 2>&1; }
  wait_until 10 e2e_notice_service_up || e2e_fail "dunst did not start (log: $(<"$E2E_RUN/dunst.log"))"
}

# $1 notices are on the screen.
e2e_notices_displayed() { [[ $(dunstctl count displayed) == "$1" ]]; }

# The newest notice, closed, as "summary|body", the body's line ends as \n.
# The body is kept as it was sent, in markup where the service takes it (a
# quotation mark as &quot;), and given as the text the service shows.
e2e_newest_notice() {
  dunstctl close-all
  dunstctl history | python3 -c 'import html, json, sys
notice = max(json.load(sys.stdin)["data"][0], key=lambda n: n["id"]["data"])
print(notice["summary"]["data"] + "|" + html.unescape(notice["body"]["data"]).replace("\n", "\\n"))'
}

# The terminal dbbackup opens is the desktop's choice, x-terminal-emulator
# on PATH. The tests read what xterm logs, so they choose xterm on a PATH
# of their own, whatever this machine has chosen; a test that sets
# E2E_TERMINAL (a program) chooses that one. The entry goes first in the
# PATH that dbbackup gets, the test's own PATH included.
e2e_choose_terminal() {
  local program=${E2E_TERMINAL:-$(command -v xterm)}
  [[ -n $program ]] || e2e_fail "no xterm to open the command interpreter's windows"
  choose_terminal "$E2E_RUN/terminal-choice" "$program"
}

# The main window is still there and takes input (window_takes_input): the
# button's handler has returned and no message box is open.
e2e_expect_window_usable() {
  local boxes
  proc_alive "$DBBACKUP_PID" || e2e_fail "dbbackup is no longer running"
  window_viewable "$DBBACKUP_WINDOW" || e2e_fail "dbbackup's window is no longer mapped"
  window_takes_input "$DBBACKUP_WINDOW" 10 "$DBBACKUP_PID" && return 0
  boxes=$(dialogs_of "$DBBACKUP_PID" "$DBBACKUP_WINDOW" | paste -sd ' ')
  [[ -z $boxes ]] || e2e_fail "dbbackup's window takes no input: message box(es) $boxes are open"
  e2e_fail "dbbackup's window does not respond to typing"
}

# Restores $1 into a new database and compares every table, view, routine
# and trigger with database $2's; the comparison is kept as an artifact.
e2e_expect_same_as_database() {
  local file=$1 database=$2
  if ! "$E2E_SCRIPTS/mariadb-sandbox" compare-dump "$E2E_RUN/db" "$database" "$file" \
    >"$E2E_OUT/comparison.txt" 2>&1; then
    cat "$E2E_OUT/comparison.txt" >&2
    e2e_fail "the dump restores to something other than database $database"
  fi
  e2e_log "restored dump equals database $database:" \
    "$(grep -c '^  same' "$E2E_OUT/comparison.txt") tables, views, routines and triggers"
}

# Loads the ledger database (routines, triggers, views) into the server,
# starts dbbackup and backs it up through the window, held on its last table
# until the press is answered; sets $dump to the completed file.
e2e_back_up_ledger() {
  "$E2E_SCRIPTS/mariadb-sandbox" load-ledger "$E2E_RUN/db" || e2e_fail "loading ledger failed"
  e2e_start_dbbackup
  e2e_fill_sample_form ledger 20240601
  e2e_hold_dumps ledger 訂單
  e2e_press_and_answer "$E2E_OUT/box" "" command.com ok
  e2e_release_dumps
  wait_for_dump "$dump" 60 "$E2E_DRIVE" ||
    e2e_fail "no complete dump in $dump within 60 s (files: $(ls "$E2E_DRIVE"))"
}

# Waits until the backup into $dump has completed and its command.com has
# ended, or a terminal logged in $terminals waits for Enter after a
# failure, which fails the test with what it showed; then compares the
# dump with the sample database. $1 names the case.
e2e_expect_dump() {
  local failed=
  dump_or_failure() {
    dump_completed "$dump" && interpreter_finished "$E2E_DRIVE" && return 0
    failed=$(grep -l 'Press Enter' "$terminals"/Xterm.log.* 2>/dev/null | head -n 1) &&
      [[ -n $failed ]]
  }
  wait_until 60 dump_or_failure || e2e_fail "$1: no complete dump in $dump within 60 s"
  [[ -z $failed ]] || e2e_fail "$1: the dump failed:"$'\n'"$(render_terminal_log "$failed")"
  e2e_expect_same_as_database "$dump" "$SAMPLE_DATABASE"
}

# Waits for the terminal that a backup into dump file $1 (database and
# stamp, no extension) opened, titled with that file, other than the
# windows in $2 (terminals of earlier backups into the same file); sets
# $terminal.
e2e_wait_for_terminal() {
  local before=${2:-}
  terminal=$(wait_for_new_line 20 "${before// /$'\n'}" windows_named "$1\\.sql") ||
    e2e_fail "no new terminal window titled ...$1.sql"
}

# The command.com that terminal window $1 runs: the child of the window's
# process.
e2e_interpreter_of() {
  local terminal_pid pid
  terminal_pid=$(xdotool getwindowpid "$1" 2>/dev/null) || return 1
  for pid in $(interpreter_pids "$E2E_DRIVE"); do
    [[ "$(parent_of "$pid")" == "$terminal_pid" ]] && echo "$pid" && return 0
  done
  return 1
}

# The dump utilities, one per line, that command.com $1 runs.
e2e_utilities_of() {
  local pid
  for pid in $(dump_utility_pids "$E2E_DRIVE"); do
    [[ "$(parent_of "$pid")" == "$1" ]] && echo "$pid"
  done
  return 0
}

# command.com's note under a failed command with exit status $1 whose
# output was to go to $2 (as the command names it: c:\...): "kept" when an
# earlier file of that name was left as it was, "nothing" when there was
# none, "gone" when there was one and it is gone; it ends with $4, the
# program's own last line of error output, when given. $5, when given, is
# the file's place on this system at the end.
e2e_failure_note() {
  local status=$1 target said=${4:-}
  # The drive C: file is named as typed and as it is on this system.
  target="$2 (${5:-$(e2e_real_drive_file "$2")})"
  case $3 in
    kept)
      printf '命令失敗 (結束代碼 %s)。原有的 %s 已保留。按 Enter 關閉此視窗。\n' "$status" "$target"
      printf 'The command failed (exit code %s). The earlier %s was kept. Press Enter to close this window.\n' \
        "$status" "$target"
      ;;
    nothing)
      printf '命令失敗 (結束代碼 %s)。沒有寫入 %s。按 Enter 關閉此視窗。\n' "$status" "$target"
      printf 'The command failed (exit code %s). Nothing was written to %s. Press Enter to close this window.\n' \
        "$status" "$target"
      ;;
    gone)
      printf '命令失敗 (結束代碼 %s)。沒有寫入 %s，原有的檔案也已不在。按 Enter 關閉此視窗。\n' "$status" "$target"
      printf 'The command failed (exit code %s). Nothing was written to %s, and the earlier file is gone. Press Enter to close this window.\n' \
        "$status" "$target"
      ;;
    *) return 1 ;;
  esac
  [[ -z $said ]] || printf '%s\n' "$said"
}

# What the dump utility says when the server refuses the sample account's
# password.
E2E_ACCESS_DENIED="mysqldump: Got error: 1045: \"Access denied for user '$SAMPLE_ACCOUNT'@'127.0.0.1' (using password: YES)\" when trying to connect"

# The dump file of database $1 and stamp $2 as the command names it.
e2e_typed_dump_file() { printf 'c:\\%s%s.sql' "$1" "$2"; }

# Waits up to $2 seconds (default 30) for command.com's note of a failure
# in $terminal, whose text log_terminals keeps under $1; sets $text to all
# the terminal has shown.
# The file on this system that drive C:'s file $1 ("c:\shop20240229.sql")
# stands for.
e2e_real_drive_file() { echo "$(cd "$E2E_DRIVE" && pwd -P)/${1#c:\\}"; }

# The first line in the terminal of a command writing drive C:'s file $1.
e2e_target_line() { echo "$1 = $(e2e_real_drive_file "$1")"; }

e2e_wait_for_failure_note() {
  e2e_terminal_logs=$1
  text=
  e2e_note_shown() {
    text=$(terminal_text "$terminal" "$e2e_terminal_logs") && [[ $text == *"Press Enter"* ]]
  }
  wait_until "${2:-30}" e2e_note_shown || e2e_fail "the terminal shows no note of the failure: $text"
}

# Once the command that $interpreter (the command.com of $terminal) runs
# has failed: command.com's note is in the terminal (its text logged under
# $1) and the dump utility it ran has ended; then the terminal shows exactly
# $2 and stays open, with its command.com running. Saves the terminal as
# $3. $4 starts the failure's reason.
e2e_expect_failure_shown() {
  local logs=$1 expected=$2 shot=$3 what=${4:+$4: }
  e2e_wait_for_failure_note "$logs"
  e2e_utility_ended() { [[ -z "$(e2e_utilities_of "$interpreter")" ]]; }
  wait_until 10 e2e_utility_ended || e2e_fail "${what}the dump utility still runs"
  screenshot "$shot" "$terminal"
  # A command that got as far as opening its drive C: file names it first.
  local first=${text%%$'\n'*}
  if [[ $first == "c:\\"*" = "* ]]; then
    [[ $first == "${first%% = *} = $(e2e_real_drive_file "${first%% = *}")" ]] ||
      e2e_fail "${what}the terminal's first line names another file: $first"
    text=${text#*$'\n'}
  fi
  [[ $text == "$expected" ]] ||
    e2e_fail "${what}the terminal shows"$'\n'"$text"$'\n'"instead of"$'\n'"$expected"
  window_viewable "$terminal" || e2e_fail "${what}the terminal closed before the error was read"
  proc_alive "$interpreter" || e2e_fail "${what}command.com ended although its window is open"
  [[ "$(e2e_interpreter_of "$terminal")" == "$interpreter" ]] ||
    e2e_fail "${what}the terminal runs another command.com than the press launched"
  e2e_log "${what}the terminal shows: ${text%%$'\n'*}"
}

# Enter, as a reader would press it, closes the failed command's terminal
# and ends it and its command.com (other backups may run on).
e2e_close_failed_terminal() {
  local interpreter terminal_pid
  interpreter=$(e2e_interpreter_of "$terminal") || e2e_fail "no command.com runs in the terminal"
  terminal_pid=$(xdotool getwindowpid "$terminal") || e2e_fail "the terminal has no process"
  send_keys "$terminal" Return
  wait_until 10 window_gone "$terminal" || e2e_fail "the terminal did not close on Enter"
  wait_until 10 proc_gone "$interpreter" || e2e_fail "command.com did not end on Enter"
  wait_until 10 proc_gone "$terminal_pid" || e2e_fail "the terminal still runs after Enter"
}

# Presses the button, answers its message boxes, one answer in $4... per
# box (as answer_message_boxes takes them), saving them as $1-N.png, and
# waits for the button's handler to return. Then checks what the press
# launched, $3: "nothing" or "command.com" (one that was not running before,
# set as $interpreter). $2 starts the failure's reason.
#
# Nothing launched: nothing but dbbackup runs with the test's drive C:, and,
# where the test logs terminals (log_terminals), no terminal has started a
# log. The launch returns only once the terminal runs, but a terminal
# whose dump was quick may be gone by the time the handler is seen to have
# returned; its log stays.
e2e_press_and_answer() {
  local shots=$1 what=${2:+$2: } launch=$3 interpreters_before logs_before
  shift 3
  interpreters_before=$(interpreter_pids "$E2E_DRIVE")
  logs_before=$(e2e_terminal_logs)
  press_backup_button "$DBBACKUP_WINDOW"
  answer_message_boxes "$DBBACKUP_PID" "$DBBACKUP_WINDOW" "$shots" "$@" ||
    e2e_fail "${what}answering $# message box(es) with $* failed"
  case $launch in
    nothing)
      only_dbbackup_runs "$E2E_DRIVE" "$DBBACKUP_PID" ||
        e2e_fail "${what}the press launched: $(e2e_drive_processes)"
      [[ "$(e2e_terminal_logs)" == "$logs_before" ]] ||
        e2e_fail "${what}the press started a terminal: $(comm -13 <(echo "$logs_before") <(e2e_terminal_logs))"
      ;;
    command.com)
      interpreter=$(wait_for_new_interpreter "$E2E_DRIVE" 20 "$interpreters_before") ||
        e2e_fail "${what}no new command.com runs (with drive C:: $(e2e_drive_processes))"
      ;;
    *) e2e_fail "e2e_press_and_answer: no launch \"$launch\" (nothing or command.com)" ;;
  esac
}

# The logs, one per line, that terminals have started in the folder that
# log_terminals made dbbackup's; none where the test keeps no logs.
e2e_terminal_logs() {
  [[ -n $DBBACKUP_FOLDER ]] || return 0
  compgen -G "$DBBACKUP_FOLDER/Xterm.log.*" | sort || true
}

# "NAME(PID)" of everything that runs with the test's drive C:, dbbackup
# included.
e2e_drive_processes() {
  local pid
  for pid in $(processes_of_drive "$E2E_DRIVE"); do
    printf '%s(%s) ' "$(process_name "$pid")" "$pid"
  done
}

# Presses the button and answers the preview with Return, waiting neither
# for another box nor for the handler: for backups into a new file, one
# after another. $1 starts the failure's reason.
e2e_press_answering_preview() {
  # Terminals open over the screen's corner; no window manager brings the
  # main window forward when it is clicked.
  xdotool windowraise "$DBBACKUP_WINDOW"
  press_backup_button "$DBBACKUP_WINDOW"
  answer_boxes "$DBBACKUP_PID" "$DBBACKUP_WINDOW" "" ok || e2e_fail "$1: the preview was not answered"
}

# Dumps the sample database into $1 straight from the utility, as a backup
# made earlier; MYSQL_PWD keeps the password off its command line.
e2e_dump_sample() {
  MYSQL_PWD=$SAMPLE_PASSWORD mariadb-dump --host=127.0.0.1 --port="$E2E_PORT" \
    --user="$SAMPLE_ACCOUNT" "$SAMPLE_DATABASE" >"$1" || e2e_fail "the earlier dump failed"
  dump_completed "$1" || e2e_fail "the earlier dump is incomplete"
}

# Waits for the dumps of database $1 stamped $2... to be complete, each
# within a minute, and their command.com processes to be gone.
e2e_wait_for_dumps() {
  local database=$1 stamp dump
  shift
  for stamp in "$@"; do
    dump=$(dump_file_of "$E2E_DRIVE" "$database" "$stamp")
    wait_for_dump "$dump" 60 "$E2E_DRIVE" || e2e_fail "no complete dump in $dump within 60 s"
  done
}

# File $2 holds byte for byte what the copy $1 holds; $3 names the moment.
e2e_expect_same_bytes() {
  cmp -s "$1" "$2" || e2e_fail "$3: $2 changed ($(stat -c %s "$2" 2>/dev/null || echo no) bytes)"
}

# Drive C: holds no hidden entry, where command.com's temporary output
# files go; $1 names the moment.
e2e_expect_no_temporary() {
  local left
  left=$(find "$E2E_DRIVE" -mindepth 1 -name '.*' -printf '%P ')
  [[ -z $left ]] || e2e_fail "$1: temporary files are left in drive C:: $left"
}

# A write lock on table $2 of database $1, held by a session that sleeps:
# the dump utility locks the tables it reads, so every dump of that
# database waits at its start until e2e_release_dumps.
E2E_LOCKER_QUERY="SELECT SLEEP(120) AS holds_the_dumps"
e2e_hold_dumps() {
  e2e_sql -e "LOCK TABLES \`$1\`.\`$2\` WRITE; $E2E_LOCKER_QUERY" >/dev/null 2>&1 &
  wait_until 10 e2e_dumps_held || e2e_fail "the write lock on $1.$2 was not taken"
}

e2e_locker_sessions() {
  e2e_sql -N -B -e "SELECT id FROM information_schema.processlist WHERE info = '$E2E_LOCKER_QUERY'"
}

e2e_dumps_held() { [[ -n "$(e2e_locker_sessions)" ]]; }

# How many sessions wait for the lock.
e2e_dumps_waiting() {
  e2e_sql -N -B -e "SELECT COUNT(*) FROM information_schema.processlist
    WHERE state = 'Waiting for table metadata lock'"
}

e2e_release_dumps() {
  e2e_sql -e "KILL $(e2e_locker_sessions)" || e2e_fail "the write lock could not be ended"
}

# A folder that other users may read and enter, for a program run as
# another user; inside the run folder, which they may only pass through.
# Sets $shared.
e2e_shared_folder() {
  chmod 711 "$E2E_RUN"
  chmod 700 "$E2E_DRIVE"
  shared=$E2E_RUN/shared
  mkdir -p -m 755 "$shared"
}

# Creates database $1 of about $2 MB on the test's server, readable by the
# sample account.
e2e_load_large() {
  "$E2E_SCRIPTS/mariadb-sandbox" load-large "$E2E_RUN/db" "$1" "$2" ||
    e2e_fail "creating database $1 ($2 MB) failed"
}

# Fills the window with the sample server and account, database $1 and
# stamp $2; sets $dump to the file that backup writes.
e2e_fill_sample_form() {
  dump=$(dump_file_of "$E2E_DRIVE" "$1" "$2")
  fill_backup_form "$DBBACKUP_WINDOW" "$SAMPLE_HOST" "$SAMPLE_ACCOUNT" "$SAMPLE_PASSWORD" "$1" "$2"
}

# One backup of the sample through the window, run by the command.com at $1
# (a package's own, say), restored and compared with the sample. The dump of
# the small sample is over at once: it waits on a table lock until its
# command.com has been looked at.
e2e_backup_run_by() {
  local own=$1 ran
  e2e_fill_sample_form "$SAMPLE_DATABASE" 20241231
  e2e_hold_dumps "$SAMPLE_DATABASE" orders
  e2e_press_and_answer "$E2E_OUT/box" "" command.com ok
  ran=$(readlink "/proc/$interpreter/exe") || e2e_fail "command.com ($interpreter) is gone"
  [[ $ran == "$own" ]] || e2e_fail "the dump runs $ran, not $own"
  e2e_log "the dump runs $ran"
  e2e_release_dumps
  wait_for_dump "$dump" 60 "$E2E_DRIVE" ||
    e2e_fail "no complete dump in $dump within 60 s (files: $(ls "$E2E_DRIVE"))"
  screenshot "$E2E_OUT/after-dump.png"
  e2e_expect_same_as_database "$dump" "$SAMPLE_DATABASE"
}

# Twenty backups of the sample through the window with account $2 and
# password $3, stamped $1 01 to $1 20 ($1: year and month), each waiting on
# a table lock at its start until all of them run; sets $stamps.
e2e_start_twenty_held_backups() {
  local day stamp
  e2e_hold_dumps "$SAMPLE_DATABASE" orders
  stamps=()
  for day in $(seq 1 20); do
    stamps+=("$1$(printf %02d "$day")")
  done
  fill_backup_form "$DBBACKUP_WINDOW" "$SAMPLE_HOST" "$2" "$3" "$SAMPLE_DATABASE"
  for stamp in "${stamps[@]}"; do
    printf '%s' "$stamp" | set_field "$DBBACKUP_WINDOW" stamp
    e2e_press_answering_preview "$stamp"
  done
  e2e_all_held() { [[ $(e2e_dumps_waiting) -eq ${#stamps[@]} ]]; }
  wait_until 30 e2e_all_held || e2e_fail "not all dumps started: $(e2e_dumps_waiting) wait for the lock"
}

# An account of the sample's made for this test, with a password made up
# for it that appears nowhere else: sets $account and $password.
e2e_create_watched_account() {
  account=watched
  password=Pw-$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')
  # On the client's input: its command line would show the password.
  e2e_sql <<SQL
CREATE USER '$account'@'127.0.0.1' IDENTIFIED BY '$password';
GRANT SELECT, LOCK TABLES, SHOW VIEW, TRIGGER, EXECUTE ON \`$SAMPLE_DATABASE\`.* TO '$account'@'127.0.0.1';
SQL
}

# The reader of every process's command line, poller $1 run as nobody (uid
# and gid 65534) from a copy in the shared folder, where nobody may run it;
# $password reaches it on its input. Sets $reader, $stop_reading (the file
# whose making ends it) and $sightings (what it reports), once it watches.
e2e_start_command_line_reader() {
  e2e_shared_folder
  cp "$1" "$shared/"
  stop_reading=$shared/stop
  sightings=$E2E_RUN/sightings.txt
  setpriv --reuid=65534 --regid=65534 --clear-groups "$shared/$(basename "$1")" "$stop_reading" \
    <<<"$password" >"$sightings" 2>&1 &
  reader=$!
  e2e_reading() { [[ "$(head -n 1 "$sightings")" == watching ]]; }
  wait_until 10 e2e_reading || e2e_fail "the command-line reader did not start: $(cat "$sightings")"
}
