# Driving dbbackup's real window on an X server: a private Xvfb, finding
# windows, typing into the five fields, pressing the button, answering the
# message boxes, screenshots. Shared by scripts/run and the end-to-end tests.
#
# Input goes through the XTEST extension (xdotool without --window), as a
# person's would; events sent to one window (XSendEvent) are ignored by
# many programs. Coordinates come from the window's geometry on the screen,
# never from where the window is expected to be. There is no window manager,
# so a window's position is that of its client area.
#
# Sourced, never run; needs scripts/lib/process.sh. Passwords reach xdotool
# on its standard input, never its command line.

# The window's title and the layout of its controls, relative to its client
# area: left, top, width, height.
DBBACKUP_TITLE="MySQL 資料庫備份"
declare -A DBBACKUP_FIELDS=(
  [host]="344 56 121 21"
  [account]="344 88 121 21"
  [password]="344 120 121 21"
  [database]="344 152 121 21"
  [stamp]="344 184 121 21"
)
DBBACKUP_BUTTON="344 216 121 25"

# Starts Xvfb on a free display (the server picks it: no race with other
# servers starting at once), waits until it accepts clients and exports
# DISPLAY. Its process id goes to $1/xvfb.pid. With an owner process id as
# $2, the server ends once that process is gone.
xvfb_start() {
  local dir=$1 owner=${2:-} pid
  mkdir -p "$dir"
  : >"$dir/xvfb.display"
  pid=$(DETACHED_LOG="$dir/xvfb.log" spawn_detached bash -c \
    'exec Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$0"' \
    "$dir/xvfb.display")
  echo "$pid" >"$dir/xvfb.pid"
  xvfb_announced() { [[ -s "$1/xvfb.display" ]] || ! proc_alive "$2"; }
  if ! wait_until 15 xvfb_announced "$dir" "$pid" || ! proc_alive "$pid"; then
    tail -n 5 "$dir/xvfb.log" >&2
    echo "drive-window: Xvfb did not start (log: $dir/xvfb.log)" >&2
    return 1
  fi
  DISPLAY=":$(cat "$dir/xvfb.display")"
  export DISPLAY
  # The number is written once the server listens; a client confirms it.
  wait_until 5 xdpyinfo >/dev/null 2>&1 || {
    echo "drive-window: Xvfb on $DISPLAY does not answer" >&2
    return 1
  }
  if [[ -n "$owner" ]]; then
    watch_owner "$owner" "$pid" kill -TERM "$pid" >"$dir/xvfb.watch.pid"
  fi
}

xvfb_stop() {
  local dir=$1
  stop_pid "$(cat "$dir/xvfb.watch.pid" 2>/dev/null)" 2
  stop_pid "$(cat "$dir/xvfb.pid" 2>/dev/null)" 5
  rm -f "$dir/xvfb.pid" "$dir/xvfb.watch.pid"
}

# Mapped windows (ids in decimal, one per line) of process $1.
windows_of() {
  xdotool search --onlyvisible --pid "$1" 2>/dev/null || true
}

# Mapped windows whose title matches the regular expression $1.
windows_named() {
  xdotool search --onlyvisible --name "$1" 2>/dev/null || true
}

window_title() { xdotool getwindowname "$1" 2>/dev/null; }

window_viewable() {
  xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# "LEFT TOP WIDTH HEIGHT" of window $1's client area on the screen.
window_geometry() {
  xwininfo -id "$1" 2>/dev/null | awk '
    /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
    END { if (w == "") exit 1; print x, y, w, h }'
}

# Waits up to $3 seconds for a mapped window of process $1 titled exactly $2
# and prints its id.
wait_for_titled_window() {
  local pid=$1 title=$2 timeout=$3 found=
  titled_window_found() {
    local id
    for id in $(windows_of "$pid"); do
      [[ "$(window_title "$id")" == "$title" ]] && found=$id && return 0
    done
    return 1
  }
  wait_until "$timeout" titled_window_found || return 1
  echo "$found"
}

# Waits up to $3 seconds for a mapped window of process $1 other than
# window $2 (a message box above the main window) and prints its id.
wait_for_dialog() {
  local pid=$1 main=$2 timeout=$3 found=
  dialog_found() {
    local id
    for id in $(windows_of "$pid"); do
      [[ $id != "$main" ]] && found=$id && return 0
    done
    return 1
  }
  wait_until "$timeout" dialog_found || return 1
  echo "$found"
}

window_gone() { ! window_viewable "$1"; }

# Clicks the middle of the control at "LEFT TOP WIDTH HEIGHT" ($2) inside
# window $1.
click_control() {
  local window=$1 left top width height wx wy ww wh
  read -r left top width height <<<"$2"
  read -r wx wy ww wh < <(window_geometry "$window") || {
    echo "drive-window: window $window is not on the screen" >&2
    return 1
  }
  # No --sync: it waits for the pointer to move, forever when it is there
  # already. The server handles the move before the click either way.
  xdotool mousemove $((wx + left + width / 2)) $((wy + top + height / 2)) click 1
}

# Gives window $1 the keyboard focus (no window manager does it here).
focus_window() { xdotool windowfocus --sync "$1" 2>/dev/null; }

# Replaces the text of field $2 (host, account, password, database, stamp)
# of dbbackup's window $1 with the text on standard input.
set_field() {
  local window=$1 field=$2
  [[ -n "${DBBACKUP_FIELDS[$field]:-}" ]] || {
    echo "drive-window: no field $field" >&2
    return 1
  }
  click_control "$window" "${DBBACKUP_FIELDS[$field]}" || return 1
  focus_window "$window"
  xdotool key --clearmodifiers ctrl+a BackSpace
  xdotool type --clearmodifiers --delay 4 --file -
}

press_backup_button() { click_control "$1" "$DBBACKUP_BUTTON"; }

# Sends the keys $2... to window $1.
send_keys() {
  local window=$1
  shift
  focus_window "$window"
  xdotool key --clearmodifiers "$@"
}

# Saves the whole screen, or window $2, as the PNG file $1.
screenshot() {
  if [[ -n "${2:-}" ]]; then
    import -window "$2" "$1" 2>/dev/null
  else
    import -window root "$1" 2>/dev/null
  fi
}

# Answers every message box process $1 shows above its main window $2 until
# none has come for $4 seconds (default 1.5), saving each as $3-N.png when $3
# is not empty. Mode "ok" presses Return in each (the default button: OK,
# and No where the box asks); mode "yes" presses Alt+Y (Yes, through the
# button's accelerator), then Return in a box that Alt+Y did not close.
# Prints how many boxes were answered.
answer_message_boxes() {
  local pid=$1 main=$2 shots=$3 mode=$4 quiet=${5:-1.5} count=0 box
  while box=$(wait_for_dialog "$pid" "$main" "$quiet"); do
    count=$((count + 1))
    [[ -n "$shots" ]] && screenshot "$shots-$count.png"
    if [[ $mode == yes ]]; then
      send_keys "$box" alt+y
      wait_until 0.7 window_gone "$box" && continue
    fi
    send_keys "$box" Return
    wait_until 5 window_gone "$box" || {
      echo "drive-window: message box $box does not close" >&2
      return 1
    }
  done
  echo "$count"
}
