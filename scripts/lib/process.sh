# Process helpers shared by the sandbox server, the window driver, the run
# script and the end-to-end tests: liveness that treats zombies as gone,
# bounded waiting, bounded stopping, and starting a process detached from the
# caller so that whoever kills the caller's tree does not catch it half-way.
#
# Sourced, never run. Nothing here looks processes up by name.

# The watchers below are new shells that source this file again.
PROCESS_SH=$(realpath "${BASH_SOURCE[0]}")

# True while process $1 exists and has not exited (a zombie counts as exited:
# whoever reaps it may never come by).
proc_alive() {
  local stat
  [[ -n "$1" ]] || return 1
  # read, not $(<file): under set -e a failed $(<file) ends the shell even
  # inside ||, and the file vanishes when the process is reaped.
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
  stat=${stat##*) }
  [[ ${stat%% *} != [ZX] ]]
}

# Now in microseconds.
now_usec() { echo "${EPOCHREALTIME/./}"; }

# Seconds such as 30 or 0.5 in microseconds.
seconds_to_usec() {
  local whole=${1%%.*} fraction=
  [[ $1 == *.* ]] && fraction=${1#*.}
  fraction=${fraction}000000
  echo $((10#${whole:-0} * 1000000 + 10#${fraction:0:6}))
}

# Runs "$@" every 50 ms until it succeeds (0) or $1 seconds have passed (1).
wait_until() {
  local deadline=$(($(now_usec) + $(seconds_to_usec "$1")))
  shift
  while ! "$@"; do
    (($(now_usec) < deadline)) || return 1
    sleep 0.05
  done
}

# Waits up to $1 seconds for a line of what "$3..." prints that is none of
# the lines in $2 (what it printed before) and prints that line.
wait_for_new_line() {
  local timeout=$1 before=$'\n'$2$'\n' found=
  shift 2
  new_line_found() {
    local line
    while read -r line; do
      [[ -n $line && $before != *$'\n'"$line"$'\n'* ]] && found=$line && return 0
    done < <("$@")
    return 1
  }
  wait_until "$timeout" new_line_found "$@" || return 1
  echo "$found"
}

proc_gone() { ! proc_alive "$1"; }

# The parent of process $1; fails once it is gone.
parent_of() {
  local stat parent
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
  read -r _ parent _ <<<"${stat##*) }"
  echo "$parent"
}

# Process ids, one per line, of the processes that hold file $1 open, by
# whatever name (those whose descriptors this user may see).
holders_of() {
  local fd pid
  for fd in /proc/[0-9]*/fd/*; do
    [[ $fd -ef $1 ]] || continue
    pid=${fd#/proc/}
    echo "${pid%%/*}"
  done 2>/dev/null | sort -un
}

# Sends TERM to process $1, waits up to $2 seconds (default 10), then KILL.
# Returns once it is gone.
stop_pid() {
  local pid=$1 timeout=${2:-10}
  proc_alive "$pid" || return 0
  kill -TERM "$pid" 2>/dev/null || true
  wait_until "$timeout" proc_gone "$pid" && return 0
  kill -KILL "$pid" 2>/dev/null || true
  wait_until 5 proc_gone "$pid"
}

# Starts "$@" in a session of its own, reparented away from the caller, with
# stdin from /dev/null, output appended to $DETACHED_LOG (default /dev/null)
# and no other descriptor of the caller's: one held open (the pipe a caller
# reads its helper's output from, say) would keep that caller waiting for
# its end. Prints its process id.
spawn_detached() {
  local log=${DETACHED_LOG:-/dev/null} pid_file
  pid_file=$(mktemp)
  (
    # 255 is the script bash reads, closed on exec anyway.
    for fd in /proc/$BASHPID/fd/*; do
      fd=${fd##*/}
      ((fd > 2 && fd != 255)) && eval "exec $fd>&-" 2>/dev/null
    done
    setsid "$@" </dev/null >>"$log" 2>&1 &
    echo $! >"$pid_file"
  )
  cat "$pid_file"
  rm -f "$pid_file"
}

# Once process $1 is gone, runs the rest of the arguments, detached. Prints
# the watcher's id (stop it to cancel).
on_exit_of() {
  local owner=$1
  shift
  spawn_detached bash -c '
    source "$0"
    owner=$1
    shift
    while proc_alive "$owner"; do sleep 0.5; done
    "$@"
  ' "$PROCESS_SH" "$owner" "$@"
}

# Once process $1 (the owner) is gone while process $2 still runs, runs the
# rest of the arguments (normally a stop command for $2). Lets a server
# outlive no caller that died without cleaning up; ends by itself when $2
# does. Prints the watcher's id.
watch_owner() {
  local owner=$1 target=$2
  shift 2
  spawn_detached bash -c '
    source "$0"
    owner=$1 target=$2
    shift 2
    while proc_alive "$owner" && proc_alive "$target"; do sleep 0.5; done
    proc_alive "$target" && "$@"
  ' "$PROCESS_SH" "$owner" "$target" "$@"
}
