#!/bin/sh
# c:\mysql\bin\native\mysqldump.exe in the end-to-end test's Wine folder
# (a symbolic link to this file): the real dump utility of this system, run
# by the relay (DumpRelay.cpp) with the dump file as standard output, in a
# folder of the relay's. Wine hands the relay no handle to wait on and
# gives this program no standard error, so the utility's messages go to
# ./errors and, once it has ended, its exit status to ./status, whole by a
# rename: the relay waits for that name.
utility=$(command -v mysqldump || command -v mariadb-dump) || {
  echo "no dump utility (mysqldump or mariadb-dump) on PATH" >errors
  echo 127 >status.new
  mv status.new status
  exit 127
}
status=0
"$utility" "$@" 2>errors || status=$?
echo "$status" >status.new
mv status.new status
exit "$status"
