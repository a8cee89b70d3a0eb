#!/usr/bin/env bash
# Usage: installed-backup.sh [DEB]
#
# The built package as a user installs it: `apt-get install ./DEB` (as root,
# or through sudo), which must bring everything the program needs: a
# terminal, the dump utility and the Ming face come from the package's own
# dependencies, and this script installs none of them. Then the installed
# /usr/bin/dbbackup makes one backup through its window, on a private X
# server against a throwaway server, in the terminal the system has chosen,
# run by the installed command.com, and the dump restores to the sample
# database's checksums. The package is removed again when it was not
# installed before. Screenshots and logs go to DEB's folder, artifacts/.
#
# Without DEB the package installed already is tried, as Debian's
# autopkgtest runs it (debian/tests/control), whose test dependencies
# bring the server and the X tools; nothing is installed or removed, and
# the artifacts go to $AUTOPKGTEST_ARTIFACTS when it is set.
#
# It installs into the system, so scripts/test runs it only on a
# throwaway machine (CI=true); the new-machine check runs it after a
# package build that installs no more than the build needs.
deb=${1:-}
if [[ -n $deb ]]; then
  [[ $deb == /* ]] || deb=$PWD/$deb
  E2E_ARTIFACTS=${E2E_ARTIFACTS:-$(dirname "$deb")/artifacts}
elif [[ -n ${AUTOPKGTEST_ARTIFACTS:-} ]]; then
  E2E_ARTIFACTS=${E2E_ARTIFACTS:-$AUTOPKGTEST_ARTIFACTS}
fi
source "$(dirname "$0")/../e2e/lib/harness.sh"

e2e_begin package-installed
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive

was_installed=
[[ $(dpkg-query -W -f='${Status}' dbbackup 2>/dev/null) == "install ok installed" ]] &&
  was_installed=1
remove_again() {
  [[ -n $was_installed ]] && return 0
  # Only the program goes; what it brought may serve others by now.
  "${sudo[@]}" apt-get remove -y -qq dbbackup >/dev/null 2>&1 || true
}
trap 'remove_again; e2e_end' EXIT

if [[ -n $deb ]]; then
  [[ -r $deb ]] || e2e_fail "there is no package $deb"
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq "$deb" >"$E2E_OUT/apt.log" 2>&1 || {
    cat "$E2E_OUT/apt.log" >&2
    e2e_fail "apt-get install $deb failed"
  }
else
  [[ -n $was_installed ]] || e2e_fail "the package dbbackup is not installed (give the .deb to install)"
fi
e2e_log "installed: $(dpkg-query -W -f='${Package} ${Version}' dbbackup)"

# What the program needs at run time, there before this script installs
# anything for its own use.
[[ -x /usr/bin/dbbackup && -x /usr/libexec/dbbackup/command.com ]] ||
  e2e_fail "the package installed no /usr/bin/dbbackup and /usr/libexec/dbbackup/command.com"
terminal=$(command -v x-terminal-emulator) ||
  e2e_fail "the package brought no terminal (x-terminal-emulator)"
command -v mariadb-dump >/dev/null || command -v mysqldump >/dev/null ||
  e2e_fail "the package brought no dump utility (mariadb-dump or mysqldump)"
fc-list 'AR PL UMing TW' family | grep -q . ||
  e2e_fail "the package brought no AR PL UMing face"
e2e_log "the package brought the terminal $(readlink -f "$terminal"), the dump utility and the Ming face"

# Now the test's own tools: the throwaway server, the X server and what
# drives the window (under autopkgtest, the test's dependencies).
[[ -z $deb ]] || "$E2E_SCRIPTS/setup" run

E2E_DBBACKUP=/usr/bin/dbbackup
# The system's own choice of terminal, as the user's desktop has it.
E2E_TERMINAL=$terminal
e2e_start_server
e2e_start_dbbackup
# With no window manager every window opens at the screen's corner: the
# terminal there must leave the form uncovered.
read -r _ _ width height < <(window_geometry "$DBBACKUP_WINDOW")
xdotool windowmove "$DBBACKUP_WINDOW" $((1024 - width)) $((768 - height))

e2e_backup_run_by /usr/libexec/dbbackup/command.com
e2e_log "PASS"
