# One backup through dbbackup's window, in steps shared by scripts/run and
# the end-to-end tests: start the program against a drive C: folder and a
# server port, fill in the form, find what it launched, tell when the dump
# is complete.
#
# What dbbackup launches is found by its drive C: folder: every process it
# starts inherits DBBACKUP_DRIVE_C, so a folder of one's own marks one's own
# processes, whatever session or parent they ended up with.
#
# Sourced, never run; needs scripts/lib/process.sh and drive-window.sh.

# Extra NAME=VALUE entries for dbbackup's environment, which what it
# launches inherits (a PATH of the caller's choosing, say); none by default.
DBBACKUP_ENVIRONMENT=()
# The folder dbbackup starts in, and so the terminals it launches; the
# caller's own when empty.
DBBACKUP_FOLDER=

# Starts dbbackup ($1) with drive C: at $2, the dump's port $3 (none when
# empty, as on a user's desktop: neither MYSQL_TCP_PORT nor MYSQL_UNIX_PORT
# is set) and a home folder of its own under $4 (no ~/.my.cnf of the
# caller's redirects the dump), output to $4/dbbackup.log. Sets
# DBBACKUP_PID and DBBACKUP_WINDOW once the window is on the screen.
start_dbbackup() {
  local program=$1 drive=$2 port=$3 dir=$4
  mkdir -p "$drive" "$dir/home" "$dir/runtime"
  chmod 700 "$dir/runtime"
  [[ $program == /* ]] || program=$PWD/$program
  # The subshell becomes dbbackup through exec, so $! is dbbackup's id. The
  # session bus is one that DBBACKUP_ENVIRONMENT names, or none: backups
  # started here show their notices on no desktop of a person's.
  (
    cd "${DBBACKUP_FOLDER:-.}" &&
      HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" DBBACKUP_DRIVE_C="$drive" \
        exec env -u DBUS_SESSION_BUS_ADDRESS -u MYSQL_TCP_PORT -u MYSQL_UNIX_PORT \
        ${port:+"MYSQL_TCP_PORT=$port"} "${DBBACKUP_ENVIRONMENT[@]}" "$program"
  ) >"$dir/dbbackup.log" 2>&1 &
  DBBACKUP_PID=$!
  DBBACKUP_WINDOW=$(wait_for_titled_window "$DBBACKUP_PID" "$DBBACKUP_TITLE" 20) || {
    echo "backup-run: dbbackup showed no window titled \"$DBBACKUP_TITLE\"" \
      "(log: $dir/dbbackup.log)" >&2
    return 1
  }
}

# Makes program $2 the desktop's choice of terminal for dbbackup: an
# x-terminal-emulator link to it in folder $1, put first in the PATH that
# dbbackup gets (DBBACKUP_ENVIRONMENT), this shell's own PATH included.
choose_terminal() {
  local choice=$1 program=$2 i path=$PATH
  mkdir -p "$choice"
  ln -sfn "$program" "$choice/x-terminal-emulator"
  for i in "${!DBBACKUP_ENVIRONMENT[@]}"; do
    if [[ ${DBBACKUP_ENVIRONMENT[$i]} == PATH=* ]]; then
      path=${DBBACKUP_ENVIRONMENT[$i]#PATH=}
      unset 'DBBACKUP_ENVIRONMENT[i]'
    fi
  done
  DBBACKUP_ENVIRONMENT+=("PATH=$choice:$path")
}

# Types host $2, account $3, password $4, database $5 and, when given, the
# date stamp $6 into window $1. The texts reach xdotool on its input.
fill_backup_form() {
  local window=$1
  printf '%s' "$2" | set_field "$window" host
  printf '%s' "$3" | set_field "$window" account
  printf '%s' "$4" | set_field "$window" password
  printf '%s' "$5" | set_field "$window" database
  if [[ -n "${6:-}" ]]; then
    printf '%s' "$6" | set_field "$window" stamp
  fi
}

# Where c:\DATABASE STAMP.sql lands with drive C: at $1.
dump_file_of() { echo "$1/$2$3.sql"; }

# True once file $1 ends with the dump utility's closing line.
dump_completed() {
  [[ -s "$1" ]] && tail -n 1 "$1" | grep -q '^-- Dump completed'
}

# Process ids, one per line, of everything started with drive C: at $1.
processes_of_drive() {
  grep -lszxF -- "DBBACKUP_DRIVE_C=$1" /proc/[0-9]*/environ 2>/dev/null |
    sed 's|^/proc/\([0-9]*\)/environ$|\1|' || true
}

process_name() { cat "/proc/$1/comm" 2>/dev/null || true; }

# True when process $1 is the copy of command.com for Windows that shows
# the notice at a command's end ("command.com /notice"): it outlives the
# command and its console by design.
is_notice_copy() {
  local line
  # Wine's command lines end in a run of NULs.
  line=$(tr -s '\0' ' ' <"/proc/$1/cmdline" 2>/dev/null) || return 1
  [[ ${line% } == *"command.com /notice" ]]
}

# Process ids, one per line, of the command.com processes started with
# drive C: at $1 that run, the notice's copies left out.
interpreter_pids() {
  local pid
  for pid in $(processes_of_drive "$1"); do
    [[ "$(process_name "$pid")" == command.com ]] && proc_alive "$pid" &&
      ! is_notice_copy "$pid" && echo "$pid"
  done
  return 0
}

# Process ids, one per line, of the notice's copies of command.com
# started with drive C: at $1 that run.
notice_pids() {
  local pid
  for pid in $(processes_of_drive "$1"); do
    [[ "$(process_name "$pid")" == command.com ]] && proc_alive "$pid" &&
      is_notice_copy "$pid" && echo "$pid"
  done
  return 0
}

# True while a command.com started with drive C: at $1 runs.
interpreter_running() { [[ -n "$(interpreter_pids "$1")" ]]; }

# Waits up to $2 seconds for a command.com started with drive C: at $1 that
# is none of those in $3 (interpreter_pids from before) and prints its id.
wait_for_new_interpreter() { wait_for_new_line "$2" "$3" interpreter_pids "$1"; }

# True while nothing but dbbackup (process $2) runs with drive C: at $1.
# Asked once the button's handler has returned, this tells that the press
# launched nothing: the launch returns only once the terminal runs.
only_dbbackup_runs() {
  local pid
  for pid in $(processes_of_drive "$1"); do
    [[ $pid == "$2" ]] || return 1
  done
}

interpreter_finished() { ! interpreter_running "$1"; }

# Process ids, one per line, of the dump utilities started with drive C:
# at $1 that run.
dump_utility_pids() {
  local pid
  for pid in $(processes_of_drive "$1"); do
    case $(process_name "$pid") in mysqldump | mariadb-dump) proc_alive "$pid" && echo "$pid" ;; esac
  done
  return 0
}

# True while a dump utility started with drive C: at $1 runs.
dump_utility_running() { [[ -n "$(dump_utility_pids "$1")" ]]; }

dump_utility_finished() { ! dump_utility_running "$1"; }

# Makes the terminals that a dbbackup started afterwards launches log what
# they show: each writes Xterm.log.HOST.DATE.PID into folder $1, which
# becomes dbbackup's folder. Works through X resources, so the terminal's
# command line stays as dbbackup makes it.
log_terminals() {
  mkdir -p "$1"
  # uxterm, which x-terminal-emulator may be, names its class UXTerm.
  printf '%s*logging: true\n' XTerm UXTerm >"$1/terminal.resources"
  DBBACKUP_ENVIRONMENT+=("XENVIRONMENT=$1/terminal.resources")
  DBBACKUP_FOLDER=$1
}

# The log that terminal window $1 keeps, with log_terminals folder $2: every
# byte its program wrote, escapes and all. Fails while there is none. The
# log stays once the terminal has closed.
terminal_log() {
  local pid log
  pid=$(xdotool getwindowpid "$1" 2>/dev/null) || return 1
  log=$(compgen -G "$2/Xterm.log.*.$pid" | head -n 1) || return 1
  [[ -n $log ]] || return 1
  echo "$log"
}

# The lines a terminal's log $1 leaves on the screen: a carriage return goes
# back to the start of its line, ESC [ K erases from there to the end, so a
# line redrawn in place (command.com's progress) shows as it was last drawn
# and an erased one not at all. A title sequence (ESC ] ... BEL or ESC \)
# shows nothing, also when the log ends inside one. Other escapes are kept
# as they are.
render_terminal_log() {
  perl -CSD -ne '
    no warnings "utf8"; # a log read while it grows may end inside a character
    chomp;
    s/\e\][^\a\e]*(?:\a|\e\\|$)//g;
    my ($column, @cells) = (0);
    for my $piece (split /(\r|\e\[0?K)/) {
      if ($piece eq "\r") { $column = 0 }
      elsif ($piece =~ /^\e\[0?K$/) { splice @cells, $column }
      else { $cells[$column++] = $_ for split //, $piece }
    }
    print join("", map { $_ // " " } @cells), "\n"' "$1"
}

# What terminal window $1 shows, with log_terminals folder $2, as
# render_terminal_log makes it. Fails while there is no log.
terminal_text() {
  local log
  log=$(terminal_log "$1" "$2") || return 1
  render_terminal_log "$log"
}

# Waits up to $2 seconds for the dump into file $1 to be complete and the
# command.com that ran it (drive C: at $3) to be gone.
wait_for_dump() {
  local file=$1 timeout=$2 drive=$3
  dump_done() { dump_completed "$file" && interpreter_finished "$drive"; }
  wait_until "$timeout" dump_done
}
