#!/usr/bin/env bash
# Usage: unpacked-backup.sh DEB
#
# The built package as it is shipped: unpacked with dpkg -x into a scratch
# root, its dbbackup started from there on a private X server, one backup
# made through its window against a throwaway server. The command.com that
# runs the dump is the package's own, found from where the unpacked program
# is (no command.com is on the search path), and the dump restores to the
# sample database. Screenshots and logs go to DEB's folder, artifacts/.
deb=${1:?usage: unpacked-backup.sh DEB}
[[ $deb == /* ]] || deb=$PWD/$deb
E2E_ARTIFACTS=${E2E_ARTIFACTS:-$(dirname "$deb")/artifacts}
source "$(dirname "$0")/../e2e/lib/harness.sh"

e2e_begin package-unpacked
[[ -r $deb ]] || e2e_fail "there is no package $deb"
unpacked=$E2E_RUN/root
dpkg -x "$deb" "$unpacked" || e2e_fail "dpkg -x could not unpack $deb"
unpacked=$(realpath "$unpacked")
E2E_DBBACKUP=$unpacked/usr/bin/dbbackup
own_interpreter=$unpacked/usr/libexec/dbbackup/command.com
[[ -x $E2E_DBBACKUP && -x $own_interpreter ]] ||
  e2e_fail "the package holds no usr/bin/dbbackup and usr/libexec/dbbackup/command.com"

# Only the package's command.com can be found, so that finding one proves
# the look-up from the program's own place.
search_path=
IFS=: read -ra folders <<<"$PATH"
for folder in "${folders[@]}"; do
  [[ -n $folder && ! -e $folder/command.com ]] && search_path+=${search_path:+:}$folder
done
export PATH=$search_path

e2e_start_server
e2e_start_dbbackup

e2e_backup_run_by "$own_interpreter"
e2e_log "PASS"
