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

# The window's title and the places of its controls, relative to its client
# area ("LEFT TOP WIDTH HEIGHT"), as the program's stored layout gives them.
DRIVE_WINDOW_LAYOUT=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../../app/Unit1.dfm")

# Control $1's place in the stored layout, or the window's title for
# "caption" (scripts/lib/layout-bounds.awk).
layout_of() {
  awk -v name="$1" -f "$(dirname "${BASH_SOURCE[0]}")/layout-bounds.awk" "$DRIVE_WINDOW_LAYOUT"
}

# The five fields by the names set_field takes, and the button.
declare -gA DBBACKUP_FIELDS=()
drive_window_read_layout() {
  local field
  DBBACKUP_TITLE=$(layout_of caption) && DBBACKUP_BUTTON=$(layout_of Button2) || return 1
  for field in host:Edit1 account:Edit2 password:Edit3 database:Edit4 stamp:Edit5; do
    DBBACKUP_FIELDS[${field%%:*}]=$(layout_of "${field#*:}") || return 1
  done
}
drive_window_read_layout || {
  echo "drive-window: $DRIVE_WINDOW_LAYOUT lacks the window's caption or one of its controls" >&2
  return 1
}

# The private X server, through scripts/private-xvfb (the one way this
# project starts one): starts it with its files in folder $1 and exports
# DISPLAY; with an owner process id as $2, the server ends once that process
# is gone.
DRIVE_WINDOW_PRIVATE_XVFB=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../private-xvfb")

xvfb_start() {
  DISPLAY=$("$DRIVE_WINDOW_PRIVATE_XVFB" start "$1" ${2:+"$2"}) || return 1
  export DISPLAY
}

xvfb_stop() { "$DRIVE_WINDOW_PRIVATE_XVFB" stop "$1"; }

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

# Mapped windows of process $1 other than window $2 (message boxes above the
# main window), one per line.
dialogs_of() {
  local id
  for id in $(windows_of "$1"); do
    [[ $id == "$2" ]] || echo "$id"
  done
}

# Waits up to $3 seconds for a mapped window of process $1 other than
# window $2 (a message box above the main window) and prints its id.
wait_for_dialog() {
  local pid=$1 main=$2 timeout=$3 found=
  dialog_found() {
    found=$(dialogs_of "$pid" "$main" | head -n 1)
    [[ -n $found ]]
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

# Saves what the inside of field $2 of dbbackup's window $1 shows, as the
# PNG file $3: the frame, which a change of focus redraws, is left out.
field_picture() {
  local left top width height
  read -r left top width height <<<"${DBBACKUP_FIELDS[$2]}"
  import -window "$1" -crop "$((width - 6))x$((height - 6))+$((left + 3))+$((top + 3))" "$3" \
    2>/dev/null
}

# How many columns the pixels that differ between pictures $1 and $2 span; 0
# when none differ. Fails when they cannot be compared.
changed_width() {
  local status=0
  compare -metric AE "$1" "$2" null: 2>/dev/null || status=$?
  case $status in
    0) echo 0 ;;
    1) convert "$1" "$2" -compose difference -composite -threshold 0 -trim +repage \
      -format %w info: 2>/dev/null ;;
    *) return 1 ;;
  esac
}

# True once dbbackup's window $1 takes input, within $2 seconds (default
# 10): a character typed at the end of its host field shows there, and goes
# again once erased. Only the program's own event loop draws typed text,
# and while one of its message boxes is open, or the button's handler still
# runs, the keys reach no field. A blinking cursor, or one hidden as a box
# takes the focus, changes a single column; a character changes several.
# With a process id as $3, gives up as soon as that process shows a window
# other than $1 (a message box).
window_takes_input() {
  local window=$1 timeout=${2:-10} owner=${3:-} pictures status=0
  pictures=$(mktemp -d)
  # Nothing on the screen may cover the field (terminals open over the
  # screen's corner; no window manager raises the window when clicked).
  xdotool windowraise "$window" 2>/dev/null || true
  click_control "$window" "${DBBACKUP_FIELDS[host]}" && send_keys "$window" End &&
    field_picture "$window" host "$pictures/before.png" && send_keys "$window" 9 || status=1
  local width boxed=
  typed_shows_or_boxed() {
    [[ -n $owner && -n "$(dialogs_of "$owner" "$window")" ]] && boxed=1 && return 0
    field_picture "$window" host "$pictures/typed.png" &&
      width=$(changed_width "$pictures/before.png" "$pictures/typed.png") && ((width > 1))
  }
  erased() {
    field_picture "$window" host "$pictures/erased.png" &&
      width=$(changed_width "$pictures/typed.png" "$pictures/erased.png") && ((width > 1))
  }
  if ((status == 0)) && wait_until "$timeout" typed_shows_or_boxed && [[ -z $boxed ]]; then
    send_keys "$window" BackSpace
    wait_until "$timeout" erased || status=1
  else
    status=1
  fi
  rm -rf "$pictures"
  return $status
}

# Answers the message boxes that pressing dbbackup's button brings, one
# answer ($4...) per box in the order they come: "ok" presses Return (the
# default button: OK, and No where the box asks), "yes" presses Alt+Y (Yes,
# through the button's accelerator). Saves each box as $3-N.png when $3 is
# not empty. Fails, saying which, when a box does not come or does not
# close. Returns without waiting for the handler of process $1's main
# window $2: presses in quick succession queue behind it.
answer_boxes() {
  local pid=$1 main=$2 shots=$3 count=0 box answer key
  shift 3
  for answer in "$@"; do
    count=$((count + 1))
    case $answer in
      ok) key=Return ;;
      yes) key=alt+y ;;
      *)
        echo "drive-window: no answer \"$answer\" (ok or yes)" >&2
        return 2
        ;;
    esac
    box=$(wait_for_dialog "$pid" "$main" 20) || {
      echo "drive-window: message box $count of $# did not come" >&2
      return 1
    }
    [[ -n "$shots" ]] && screenshot "$shots-$count.png"
    send_keys "$box" "$key"
    wait_until 10 window_gone "$box" || {
      echo "drive-window: message box $count of $# does not close on $key" >&2
      return 1
    }
  done
}

# Answers the message boxes as answer_boxes does, then waits for the
# button's handler to return: the main window takes input again. No box
# comes after that, so a box beyond the answers fails here, saved as
# $3-unexpected.png.
answer_message_boxes() {
  local pid=$1 main=$2 shots=$3 left
  answer_boxes "$@" || return
  window_takes_input "$main" 20 "$pid" && return 0
  left=$(dialogs_of "$pid" "$main" | head -n 1)
  if [[ -n $left ]]; then
    [[ -n "$shots" ]] && screenshot "$shots-unexpected.png"
    echo "drive-window: a message box came after the $(($# - 3)) answered" >&2
  else
    echo "drive-window: window $main takes no input after the $(($# - 3)) message boxes" >&2
  fi
  return 1
}
