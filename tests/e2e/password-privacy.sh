#!/usr/bin/env bash
# Twenty backups through the window while another user of the machine reads
# every process's command line (/proc/PID/cmdline) over and over, as fast as
# it can: it never sees the password, on what dbbackup started (the
# terminal, command.com, the dump utility) or anywhere else, not even for
# the moment between a program's start and its own clean-up. No window
# title shows it either, and no file outside the server's holds it.
# Whether it sits in an environment, which only the owner can read, is
# reported.
#
# The reader is bin/command_line_poller run as nobody (uid and gid 65534),
# which only root can arrange; without root the test reports itself
# skipped. The account is one of this test's own with a password made up
# now, so that other tests' backups with the sample account, running at the
# same time, cannot be mistaken for a leak.
source "$(dirname "$0")/lib/harness.sh"

if [[ $(id -u) -ne 0 ]]; then
  echo "[password-privacy] SKIP: reading command lines as another user needs root to switch to uid 65534"
  exit $E2E_SKIP
fi
e2e_begin password-privacy window
poller=$E2E_BIN_DIR/command_line_poller
[[ -x $poller ]] || e2e_fail "$poller is not built"
e2e_start_server
e2e_create_watched_account

e2e_start_command_line_reader "$poller"
reader_uid=$(awk '/^Uid:/ { print $2 }' "/proc/$reader/status")
[[ $reader_uid == 65534 ]] || e2e_fail "the command-line reader runs as uid $reader_uid, not 65534"

e2e_start_dbbackup

# One line per process and look: "PID NAME where" with where one of "clean",
# "command-line", "environment"; the dump utility's line carries its
# arguments with the password replaced. Only processes with the test's
# drive C:, which the reader cannot tell apart; bash reads /proc itself.
samples=$E2E_RUN/samples
stop_sampling=$E2E_RUN/stop-sampling
sample_processes() {
  local pid name arguments rounds=0
  while [[ ! -e $stop_sampling ]]; do
    for pid in $(processes_of_drive "$E2E_DRIVE"); do
      name=$(process_name "$pid")
      { mapfile -d '' arguments <"/proc/$pid/cmdline"; } 2>/dev/null || continue
      [[ ${#arguments[@]} -gt 0 ]] || continue
      case $name in
        mysqldump | mariadb-dump)
          local shown="${arguments[*]}"
          echo "$pid $name utility ${shown//"$password"/<password>}"
          ;;
        *)
          if [[ "${arguments[*]}" == *"$password"* ]]; then
            echo "$pid $name command-line"
          else
            echo "$pid $name clean"
          fi
          ;;
      esac
      local environment=()
      { mapfile -d '' environment <"/proc/$pid/environ"; } 2>/dev/null || true
      [[ "${environment[*]}" == *"$password"* ]] && echo "$pid $name environment"
    done
    if ((rounds++ % 10 == 0)); then
      local window
      for window in $(xdotool search --name '' 2>/dev/null); do
        [[ "$(window_title "$window")" == *"$password"* ]] && echo "window $window title"
      done
    fi
    sleep 0.02
  done
}
sample_processes >"$samples" &
sampler=$!

# The dumps wait at their start until all have been seen, so that the
# sampling above sees every command.com and terminal for certain. The
# reader has its chances either way: each dump utility starts when its
# command.com does.
e2e_start_twenty_held_backups 202403 "$account" "$password"
sampled_interpreters() { awk '$2 == "command.com" { print $1 }' "$samples" | sort -u | wc -l; }
all_sampled() { (($(sampled_interpreters) >= ${#stamps[@]})); }
wait_until 10 all_sampled || e2e_fail "only $(sampled_interpreters) command.com processes were sampled"
e2e_release_dumps
e2e_wait_for_dumps "$SAMPLE_DATABASE" "${stamps[@]}"
touch "$stop_reading" "$stop_sampling"
wait "$reader" || e2e_fail "the command-line reader failed: $(cat "$sightings")"
wait "$sampler"
e2e_log "${#stamps[@]} dumps complete; the reader went over /proc $(awk '$1 == "passes" { print $2 }' "$sightings") times"

sort -u -k1,1n -k2 "$samples" | grep -v ' utility ' >"$E2E_OUT/processes.txt" || true
grep ' utility ' "$samples" | sort -u >"$E2E_OUT/dump-utility.txt" || true
cp "$sightings" "$E2E_OUT/sightings.txt"
e2e_log "processes seen: $(awk '{ print $2 }' "$E2E_OUT/processes.txt" | sort -u | tr '\n' ' ')"
e2e_log "the dump utility's command line: $(cut -d' ' -f4- "$E2E_OUT/dump-utility.txt" | sort -u | paste -sd '|')"
if grep -q ' environment$' "$E2E_OUT/processes.txt"; then
  e2e_log "the password is in the environment of: $(grep ' environment$' "$E2E_OUT/processes.txt" |
    awk '{ print $2 }' | sort -u | tr '\n' ' ')"
fi

count_of() { grep -c -- "$1" "$E2E_OUT/processes.txt" || true; }
(($(count_of ' \(xterm\|x-terminal-emul\) ') > 0)) || e2e_fail "no terminal was seen running"
[[ -s "$E2E_OUT/dump-utility.txt" ]] || e2e_fail "the dump utility was never seen running"
leaks=$(grep -E ' command-line$|^window ' "$E2E_OUT/processes.txt" || true)
[[ -z "$leaks" ]] || e2e_fail "the password shows in: $(echo "$leaks" | awk '{ print $2 }' | sort -u | tr '\n' ' ')"
# Everything but the count of passes.
seen=$(grep -v '^passes ' "$sightings")
[[ $seen == $'watching\nsightings 0' ]] ||
  e2e_fail "another user saw the password on command lines in ${#stamps[@]} backups:"$'\n'"$seen"
# No file of ours holds it: drive C: with its dumps, dbbackup's home, runtime
# folder and log, the terminals' logs. (The server's own files are its
# business.)
written=$(grep -rlaF --exclude-dir=db -- "$password" "$E2E_RUN" 2>/dev/null || true)
[[ -z $written ]] || e2e_fail "the password was written to: $written"
e2e_log "PASS"
