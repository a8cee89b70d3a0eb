#!/usr/bin/env bash
# While a dump of a large database runs, no process dbbackup started (the
# terminal, command.com, dbbackup itself) shows the password on its command
# line, nor does any window title. The dump utility's own command line is
# its business (MariaDB's client overwrites its password argument); what it
# shows is reported, as is whether the password sits in an environment.
source "$(dirname "$0")/lib/harness.sh"

e2e_begin password-privacy window
e2e_start_server
large_database=big
e2e_load_large "$large_database" 96
e2e_start_dbbackup

stamp=20240315
e2e_fill_sample_form "$large_database" "$stamp"

# One line per process and look: "PID NAME where" with where one of
# "clean", "command-line", "environment"; the dump utility's line carries
# its arguments with the password replaced. Nothing here puts the password
# on a command line: bash reads /proc itself.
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
          echo "$pid $name utility ${shown//"$SAMPLE_PASSWORD"/<password>}"
          ;;
        *)
          if [[ "${arguments[*]}" == *"$SAMPLE_PASSWORD"* ]]; then
            echo "$pid $name command-line"
          else
            echo "$pid $name clean"
          fi
          ;;
      esac
      local environment=()
      { mapfile -d '' environment <"/proc/$pid/environ"; } 2>/dev/null || true
      [[ "${environment[*]}" == *"$SAMPLE_PASSWORD"* ]] && echo "$pid $name environment"
    done
    if ((rounds++ % 10 == 0)); then
      local window
      for window in $(xdotool search --name '' 2>/dev/null); do
        [[ "$(window_title "$window")" == *"$SAMPLE_PASSWORD"* ]] && echo "window $window title"
      done
    fi
    sleep 0.02
  done
}
sample_processes >"$samples" &
sampler=$!

press_backup_button "$DBBACKUP_WINDOW"
boxes=$(answer_message_boxes "$DBBACKUP_PID" "$DBBACKUP_WINDOW" "$E2E_OUT/box" ok) ||
  e2e_fail "a message box would not close"
[[ $boxes -eq 1 ]] || e2e_fail "expected one message box (the preview), saw $boxes"
wait_for_dump "$dump" 60 "$E2E_DRIVE" || e2e_fail "no complete dump in $dump within 60 s"
touch "$stop_sampling"
wait "$sampler"
e2e_log "dump complete: $(stat -c %s "$dump") bytes"

sort -u -k1,1n -k2 "$samples" | grep -v ' utility ' >"$E2E_OUT/processes.txt" || true
grep ' utility ' "$samples" | sort -u >"$E2E_OUT/dump-utility.txt" || true
e2e_log "processes seen: $(awk '{ print $2 }' "$E2E_OUT/processes.txt" | sort -u | tr '\n' ' ')" \
  "(command.com in $(grep -c ' command\.com ' "$samples" || true) samples)"
e2e_log "the dump utility's command line: $(cut -d' ' -f4- "$E2E_OUT/dump-utility.txt" | sort -u | paste -sd '|')"
if grep -q ' environment$' "$E2E_OUT/processes.txt"; then
  e2e_log "the password is in the environment of: $(grep ' environment$' "$E2E_OUT/processes.txt" |
    awk '{ print $2 }' | sort -u | tr '\n' ' ')"
fi

count_of() { grep -c -- "$1" "$E2E_OUT/processes.txt" || true; }
(($(count_of ' command\.com ') > 0)) || e2e_fail "command.com was never seen running"
(($(count_of ' \(xterm\|x-terminal-emul\) ') > 0)) || e2e_fail "no terminal was seen running"
[[ -s "$E2E_OUT/dump-utility.txt" ]] || e2e_fail "the dump utility was never seen running"
leaks=$(grep -E ' command-line$|^window ' "$E2E_OUT/processes.txt" || true)
[[ -z "$leaks" ]] || e2e_fail "the password shows in: $(echo "$leaks" | awk '{ print $2 }' | sort -u | tr '\n' ' ')"
e2e_log "PASS"
