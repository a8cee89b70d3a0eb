#!/usr/bin/env bash
# Usage: version-agreement.sh <project version>
# The check that the Debian changelog and the metainfo name the project's
# version (cmake/VersionAgreement.cmake): each row a changelog's first line
# and a metainfo's releases, and the whole output and status expected; then
# the project's own files, which must agree with the version CMake has.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
version=$1
check=$root/cmake/VersionAgreement.cmake
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

entry() { echo "dbbackup ($1) unstable; urgency=medium"; }
releases() { printf '<component>\n  <releases>\n%s\n  </releases>\n</component>\n' "$1"; }
one='    <release version="1.2" date="2027-01-02"/>'
two=$'    <release date="2027-03-04"\n             version="1.3"/>\n'"$one"
changelog_differs='C: its newest entry is version 1.1, the project'"'"'s is 1.2: add an entry for 1.2 (dch -v 1.2)'
metainfo_differs='M: its newest release is version 1.3, the project'"'"'s is 1.2: add <release version="1.2" date="..."> first in <releases>'

# name|changelog|metainfo|expected output|expected status
rows=(
  "both name the version|$(entry 1.2)|$(releases "$one")||0"
  "a Debian revision and an epoch are not the project's|$(entry 3:1.2-4)|$(releases "$one")||0"
  "the changelog names an older version|$(entry 1.1)|$(releases "$one")|$changelog_differs|1"
  "the metainfo's newest release is another, its attributes in any order|$(entry 1.2)|$(releases "$two")|$metainfo_differs|1"
  "both differ|$(entry 1.1)|$(releases "$two")|$changelog_differs"$'\x1f'"$metainfo_differs|1"
  "no version in the changelog|not a changelog|$(releases "$one")|C: its first line names no version|1"
  "no release in the metainfo|$(entry 1.2)|<component/>|M: it names no release|1"
)

failures=0
for row in "${rows[@]}"; do
  IFS='|' read -r name changelog metainfo expected status <<<"${row//$'\n'/$'\x1f'}"
  printf '%s\n' "${changelog//$'\x1f'/$'\n'}" >"$work/C"
  printf '%s\n' "${metainfo//$'\x1f'/$'\n'}" >"$work/M"
  expected=${expected//$'\x1f'/$'\n'}
  got_status=0
  got=$(cd "$work" && cmake -DVERSION=1.2 -DCHANGELOG=C -DMETAINFO=M -P "$check" 2>/dev/null) ||
    got_status=$?
  if [[ $got != "$expected" || $got_status != "$status" ]]; then
    echo "FAIL $name: got \"$got\" (status $got_status), expected \"$expected\" (status $status)"
    failures=$((failures + 1))
  fi
done
echo "version-agreement: $((${#rows[@]} - failures)) of ${#rows[@]} rows as expected"

own=$(cmake -DVERSION="$version" -DCHANGELOG="$root/debian/changelog" \
  -DMETAINFO="$(echo "$root"/data/*.metainfo.xml)" -P "$check" 2>/dev/null) || {
  echo "FAIL the project's own files do not name version $version: $own"
  failures=$((failures + 1))
}
((failures == 0))
