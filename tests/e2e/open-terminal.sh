#!/usr/bin/env bash
# Twenty backups through the window while the user's own xfce4-terminal is
# already open, started from the desktop before dbbackup with an
# environment that holds none of dbbackup's variables: each backup runs in
# a new window of that terminal, with the terminal's environment, not
# dbbackup's. All that the backup needs still reaches command.com in the
# hand-over file, so:
#   - another user (uid 65534), reading every process's command line as
#     fast as it can, never sees the password;
#   - the dump utility, a stand-in in c:\mysql\bin that records its
#     arguments and then runs the real one, gets no -p<password>: its
#     first argument names an option file on a pipe, and the dump, made
#     with an account that has only that password, succeeds;
#   - every dump lands in the drive folder dbbackup was given, not in the
#     default one, where an earlier use of dbbackup left the utility linked.
#
# Reading command lines as another user needs root to switch to uid 65534;
# without root the test reports itself skipped.
source "$(dirname "$0")/lib/harness.sh"

if [[ $(id -u) -ne 0 ]]; then
  echo "[open-terminal] SKIP: reading command lines as another user needs root to switch to uid 65534"
  exit $E2E_SKIP
fi
e2e_begin open-terminal window
terminal_program=$(command -v xfce4-terminal) ||
  e2e_fail "xfce4-terminal is not installed (scripts/setup installs it)"
utility=$(command -v mariadb-dump || command -v mysqldump) || e2e_fail "no dump utility installed"
poller=$E2E_BIN_DIR/command_line_poller
[[ -x $poller ]] || e2e_fail "$poller is not built"
e2e_start_server
e2e_create_watched_account

# The stand-in records its arguments, one per line, then becomes the real
# utility with the same arguments and descriptors.
recorded=$E2E_RUN/recorded
mkdir -p "$recorded" "$E2E_DRIVE/mysql/bin"
cat >"$E2E_DRIVE/mysql/bin/mysqldump" <<EOF
#!/bin/sh
# command.com's look at the option files before a backup is not one.
case " \$* " in *" --print-defaults "*) exec "$utility" "\$@" ;; esac
printf '%s\n' "\$@" >"$recorded/.args.\$\$" && mv "$recorded/.args.\$\$" "$recorded/args.\$\$"
exec "$utility" "\$@"
EOF
chmod 755 "$E2E_DRIVE/mysql/bin/mysqldump"
# The default drive folder of the same home, as an earlier use of dbbackup
# without DBBACKUP_DRIVE_C left it: the utility linked in.
home=$E2E_RUN/home
default_drive=$home/.local/share/dbbackup/drive_c
mkdir -p -m 700 "$default_drive/mysql/bin" "$E2E_RUN/runtime"
ln -s "$utility" "$default_drive/mysql/bin/mysqldump"

# The reader of every process's command line, as another user.
e2e_start_command_line_reader "$poller"

# The desktop's session bus, which carries the test's drive C: so that the
# cleanup ends it; the terminal started on it does not.
E2E_TERMINAL=$terminal_program
e2e_start_display
e2e_start_session_bus
xfconf-query -c xfce4-terminal -p /misc-default-geometry -n -t string -s 40x4 ||
  e2e_fail "the terminal's window size could not be set"

# The user's terminal, open before dbbackup starts, with the desktop's
# environment: the display, the bus, the home, the search path and the
# server's port, nothing of dbbackup's.
env -i DISPLAY="$DISPLAY" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" HOME="$home" \
  PATH=/usr/bin:/bin MYSQL_TCP_PORT="$E2E_PORT" \
  "$terminal_program" --title="the user's terminal" -x /bin/cat >"$E2E_RUN/terminal.log" 2>&1 &
instance=$!
wait_for_titled_window "$instance" "the user's terminal" 20 >/dev/null ||
  e2e_fail "the user's terminal did not open (log: $(<"$E2E_RUN/terminal.log"))"
ours=$(tr '\0' '\n' <"/proc/$instance/environ" | grep '^DBBACKUP_' || true)
[[ -z $ours ]] || e2e_fail "the user's terminal has dbbackup's variables: $ours"
e2e_log "the user's terminal runs as xfce4-terminal $instance"

e2e_start_dbbackup
read -r _ _ width height < <(window_geometry "$DBBACKUP_WINDOW")
xdotool windowmove "$DBBACKUP_WINDOW" $((1024 - width)) $((768 - height))

# The command.com processes that the user's terminal runs, one per line.
interpreters_of_terminal() {
  local stat pid
  for stat in /proc/[0-9]*/stat; do
    pid=${stat#/proc/}
    pid=${pid%/stat}
    [[ "$(parent_of "$pid" 2>/dev/null)" == "$instance" && "$(process_name "$pid")" == command.com ]] &&
      echo "$pid"
  done
  return 0
}

# Every dump waits at its start until all are running, so that the reader
# has each utility's command line before it for as long as it likes.
e2e_start_twenty_held_backups 202404 "$account" "$password"
in_terminal=$(interpreters_of_terminal | wc -l)
((in_terminal == ${#stamps[@]})) ||
  e2e_fail "$in_terminal of ${#stamps[@]} backups run in the user's terminal $instance"
screenshot "$E2E_OUT/1-windows.png"
e2e_release_dumps

# Complete, wherever they went.
complete_dumps() {
  local folder stamp count=0
  for folder in "$E2E_DRIVE" "$default_drive"; do
    for stamp in "${stamps[@]}"; do
      dump_completed "$(dump_file_of "$folder" "$SAMPLE_DATABASE" "$stamp")" && count=$((count + 1))
    done
  done
  echo "$count"
}
all_complete() { (($(complete_dumps) == ${#stamps[@]})); }
wait_until 60 all_complete || e2e_fail "only $(complete_dumps) of ${#stamps[@]} dumps completed"
touch "$stop_reading"
wait "$reader" || e2e_fail "the command-line reader failed: $(cat "$sightings")"
cp "$sightings" "$E2E_OUT/sightings.txt"
e2e_log "${#stamps[@]} dumps complete; the reader went over /proc $(awk '$1 == "passes" { print $2 }' "$sightings") times"

faults=()
seen=$(grep -v '^passes ' "$sightings")
[[ $seen == $'watching\nsightings 0' ]] ||
  faults+=("another user saw the password on command lines: $(echo "$seen" | tail -n +3 | paste -sd ' ')")
# What the stand-in was given, the option file's descriptor number aside.
shopt -s nullglob
records=("$recorded"/args.*)
expected=$(printf '%s\n' '<option file on a pipe>' --routines -u "$account" -h "$SAMPLE_HOST" "$SAMPLE_DATABASE")
wrong=0
for record in "${records[@]}"; do
  given=$(sed -E '1s#^--defaults(-extra)?-file=/dev/fd/[0-9]+$#<option file on a pipe>#' "$record")
  [[ $given == "$expected" ]] || wrong=$((wrong + 1))
done
((${#records[@]} == ${#stamps[@]} && wrong == 0)) ||
  faults+=("the stand-in in c:\\mysql\\bin ran ${#records[@]} times for ${#stamps[@]} backups, $wrong of them with other arguments than: $(echo $expected)")
grep -qrF -- "$password" "$recorded" && faults+=("the dump utility's arguments held the password")
in_given=$(find "$E2E_DRIVE" -maxdepth 1 -name "$SAMPLE_DATABASE*.sql" | wc -l)
in_default=$(find "$default_drive" -maxdepth 1 -name "$SAMPLE_DATABASE*.sql" | wc -l)
((in_given == ${#stamps[@]} && in_default == 0)) ||
  faults+=("$in_given dumps landed in the drive folder dbbackup was given, $in_default in the default one")
if ((${#faults[@]} > 0)); then
  for fault in "${faults[@]}"; do echo "[$E2E_NAME] $fault" >&2; done
  e2e_fail "${#faults[@]} of the checks failed"
fi
e2e_expect_same_as_database "$(dump_file_of "$E2E_DRIVE" "$SAMPLE_DATABASE" "${stamps[0]}")" "$SAMPLE_DATABASE"
e2e_log "PASS"
