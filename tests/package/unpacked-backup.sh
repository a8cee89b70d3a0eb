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

stamp=20241231
e2e_fill_sample_form "$SAMPLE_DATABASE" "$stamp"
# The dump of the small sample is over at once: it waits on a table lock
# until its command.com has been looked at.
e2e_hold_dumps "$SAMPLE_DATABASE" orders
e2e_press_and_answer "$E2E_OUT/box" "" command.com ok
ran=$(readlink "/proc/$interpreter/exe") || e2e_fail "command.com ($interpreter) is gone"
[[ $ran == "$own_interpreter" ]] || e2e_fail "the dump runs $ran, not $own_interpreter"
e2e_log "the unpacked dbbackup runs its own command.com: $ran"
e2e_release_dumps

wait_for_dump "$dump" 60 "$E2E_DRIVE" ||
  e2e_fail "no complete dump in $dump within 60 s (files: $(ls "$E2E_DRIVE"))"
screenshot "$E2E_OUT/after-dump.png"
e2e_expect_same_as_database "$dump" "$SAMPLE_DATABASE"
e2e_log "PASS"
