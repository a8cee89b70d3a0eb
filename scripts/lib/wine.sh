# The one way scripts run the Windows build's programs: in a private Wine
# folder (WINEPREFIX) of their own, made fresh in a temporary folder,
# initialised once, its server held for the whole run so that each program
# starts in a fraction of a second, and at the end everything in it ended
# and the folder removed. Console programs need no display.
#
# Sourced, never run:
#   source scripts/lib/wine.sh
#   wine_prefix_start [SETUP...]
#   wine program.exe ...; ctest ...
#   wine_prefix_stop
#
# wine_prefix_start makes the folder, starts its server and runs wineboot -i
# in it, then runs SETUP... (a command, when given) with the server up and
# WINEPREFIX set: a caller that needs more in the folder (fonts, registry
# keys) does it there, or simply after the call. It exports
#   WINEPREFIX          the folder
#   WINEDEBUG=-all      no debugging chatter (nor the wine32 hint)
#   WINEDLLOVERRIDES    without Mono and Gecko (no dialogs offering them)
#                       and without the menu builder, which would put the
#                       folder's programs into the desktop's menus
#   LC_ALL=C.UTF-8      Wine names Linux files in the locale's character
#                       set, and under C's ASCII it cannot make 商店.sql
# and WINE_PREFIX_LOG, where Wine's own messages go, and WINE_PREFIX_SERVER,
# the server's process id, which scripts/lib/wine-run (how ctest starts the
# tests) looks at when a program fails. Consoles in the folder
# draw in $WINE_CONSOLE_FACE (HKCU\Console FaceName), which has the
# Chinese glyphs of command.com's notes. Its windows go to the
# X display when there is one (DISPLAY), else to Wine's null display, where
# they exist unseen: a console, too, is a window, and without any display
# its programs could neither write to it nor read it. Should the calling
# script end without wine_prefix_stop, a watcher ends the server and removes
# the folder once the script is gone. Fails, saying why on standard error
# with the end of Wine's log, and leaving nothing behind, when the folder
# cannot be made ready.

WINE_SH=$(realpath "${BASH_SOURCE[0]}")
# The consoles' face: Traditional Chinese and fixed-width Latin, from
# fonts-arphic-uming (scripts/setup).
WINE_CONSOLE_FACE="AR PL UMing TW"
# shellcheck source=process.sh
source "$(dirname "$WINE_SH")/process.sh"

# Ends everything in the folder $1/prefix, its server last, and removes $1
# and the server's own folder: Debian's Wine makes that one in the temporary
# folder, wine-XXXXXX, and names it in the prefix's file "wineserver".
wine_prefix_remove() {
  local dir=$1 server=${2:-} served=
  if [[ -r $dir/prefix/wineserver ]]; then
    read -r served <"$dir/prefix/wineserver" || true
  fi
  if [[ -d $dir/prefix ]]; then
    WINEPREFIX=$dir/prefix wineserver -k >/dev/null 2>&1 || true
  fi
  if [[ -n $server ]]; then stop_pid "$server" 10 || true; fi
  rm -rf "$dir"
  if [[ $served == wine-?????? ]]; then rm -rf "${TMPDIR:-/tmp}/$served"; fi
}

wine_prefix_start() {
  local dir
  dir=$(mktemp -d "${TMPDIR:-/tmp}/dbbackup-wine.XXXXXX")
  export WINEPREFIX=$dir/prefix
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  export LC_ALL=C.UTF-8
  export WINE_PREFIX_LOG=$dir/wine.log
  mkdir "$WINEPREFIX"
  # Before the first program starts, as the desktop picks its display once.
  # Consoles draw in a face with Chinese glyphs: Wine's own choice, Liberation
  # Mono, has none, and half of every note of command.com would be boxes.
  printf '%s\n' 'WINE REGISTRY Version 2' '' '[Software\\Wine\\Drivers]' \
    '"Graphics"="x11,null"' '' '[Console]' "\"FaceName\"=\"$WINE_CONSOLE_FACE\"" \
    >"$WINEPREFIX/user.reg"
  WINE_PREFIX_DIR=$dir
  # In the foreground, detached: its id is known, and it holds no pipe of
  # the caller's (the one ctest's summary is read from, say) open.
  WINE_PREFIX_SERVER=$(DETACHED_LOG=$WINE_PREFIX_LOG spawn_detached wineserver -f -p)
  export WINE_PREFIX_SERVER
  WINE_PREFIX_WATCHER=$(on_exit_of "$$" bash -c 'source "$0"; wine_prefix_remove "$1" "$2"' \
    "$WINE_SH" "$dir" "$WINE_PREFIX_SERVER")
  if ! wineboot -i >>"$WINE_PREFIX_LOG" 2>&1 || ! proc_alive "$WINE_PREFIX_SERVER" ||
    { [[ $# -gt 0 ]] && ! "$@"; }; then
    echo "wine.sh: the Wine folder $WINEPREFIX did not come up (log: $WINE_PREFIX_LOG):" >&2
    tail -n 5 "$WINE_PREFIX_LOG" >&2
    wine_prefix_stop
    return 1
  fi
}

wine_prefix_stop() {
  [[ -n ${WINE_PREFIX_DIR:-} ]] || return 0
  stop_pid "$WINE_PREFIX_WATCHER" 2
  wine_prefix_remove "$WINE_PREFIX_DIR" "$WINE_PREFIX_SERVER"
  unset WINE_PREFIX_DIR WINE_PREFIX_SERVER WINE_PREFIX_WATCHER
}
