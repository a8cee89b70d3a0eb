#!/usr/bin/env bash
# Two backups through the window with another user's folder (uid 65534,
# mode 0777) first on the search path, holding a mysqldump and an
# x-terminal-emulator of theirs that would each leave a mark if run. Neither
# runs: the backups open the desktop's chosen terminal, the dump is made by
# the real utility and restores to the sample, and drive C:'s link points
# into a folder no one else may change. Before the second backup the link
# is pointed into the other user's folder, as a link made before this rule
# was; it is made again.
#
# Giving a folder to another user needs root; without root the test reports
# itself skipped.
source "$(dirname "$0")/lib/harness.sh"

if [[ $(id -u) -ne 0 ]]; then
  echo "[planted-programs] SKIP: giving a folder to another user needs root"
  exit $E2E_SKIP
fi
e2e_begin planted-programs window
e2e_start_server

other=$E2E_RUN/other
marks=$E2E_RUN/marks
mkdir -p "$other" "$marks"
for name in mysqldump x-terminal-emulator; do
  printf '#!/bin/sh\necho "$*" >"%s/%s"\n' "$marks" "$name" >"$other/$name"
  chmod 755 "$other/$name"
done
chown -R 65534:65534 "$other"
chmod 777 "$other"

e2e_start_display
# The other user's folder before everything, the chosen terminal included.
for i in "${!DBBACKUP_ENVIRONMENT[@]}"; do
  [[ ${DBBACKUP_ENVIRONMENT[$i]} == PATH=* ]] &&
    DBBACKUP_ENVIRONMENT[$i]="PATH=$other:${DBBACKUP_ENVIRONMENT[$i]#PATH=}"
done
e2e_start_dbbackup

xterm=$(readlink -f "$(command -v xterm)")
utility=$(command -v mysqldump) || e2e_fail "no mysqldump installed"
link=$E2E_DRIVE/mysql/bin/mysqldump

# One backup stamped $1: its terminal is xterm, its dump complete and the
# sample's, drive C:'s link is to the installed utility, and nothing of the
# other user's has run.
backup_without_planted() {
  local stamp=$1 shown
  e2e_fill_sample_form "$SAMPLE_DATABASE" "$stamp"
  e2e_hold_dumps "$SAMPLE_DATABASE" orders
  e2e_press_and_answer "$E2E_OUT/$stamp-box" "$stamp" command.com ok
  shown=$(readlink "/proc/$(parent_of "$interpreter")/exe") ||
    e2e_fail "$stamp: command.com ($interpreter) is gone"
  [[ $shown == "$xterm" ]] || e2e_fail "$stamp: command.com runs in $shown, not $xterm"
  e2e_release_dumps
  wait_for_dump "$dump" 60 "$E2E_DRIVE" ||
    e2e_fail "$stamp: no complete dump in $dump within 60 s (files: $(ls "$E2E_DRIVE"))"
  e2e_expect_same_as_database "$dump" "$SAMPLE_DATABASE"
  [[ "$(readlink "$link")" == "$utility" ]] ||
    e2e_fail "$stamp: drive C:'s link leads to $(readlink "$link"), not $utility"
  [[ -z "$(ls -A "$marks")" ]] || e2e_fail "$stamp: the other user's $(ls "$marks") ran"
  e2e_log "$stamp: dump of $(stat -c %s "$dump") bytes by $(readlink "$link") in $shown"
}

backup_without_planted 20240601

ln -sfn "$other/mysqldump" "$link"
backup_without_planted 20240602

e2e_expect_window_usable
e2e_log "PASS"
