#!/usr/bin/env bash
# The window as a screen reader finds it on the accessibility bus (AT-SPI):
# a frame named by its caption, in which each of the five fields is named
# by the label beside it and labelled by it, the password field is a
# password text, and the button is named by its caption. The bus is the test's own: at-spi2-core's launcher, started on
# the test's session bus when dbbackup asks for the accessibility bus, and
# the window on the test's Xvfb. Nothing is backed up, so no database
# server runs.
source "$(dirname "$0")/lib/harness.sh"

e2e_begin accessibility window
# Debian's Python, whose python3-pyatspi the reader needs, whatever python3
# comes first on PATH.
python=/usr/bin/python3
[[ -x /usr/libexec/at-spi-bus-launcher ]] ||
  e2e_fail "at-spi2-core is not installed (scripts/setup installs it)"
"$python" -c 'import pyatspi' 2>/dev/null ||
  e2e_fail "python3-pyatspi is not installed (scripts/setup installs it)"

e2e_start_session_bus
# Qt joins the bus at once, rather than when a screen reader says it runs.
DBBACKUP_ENVIRONMENT+=(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1)
E2E_PORT=
e2e_start_dbbackup

tree=$("$python" "$E2E_ROOT/tests/e2e/lib/accessible-window.py" "$DBBACKUP_PID" \
  "$DBBACKUP_TITLE" 2>"$E2E_OUT/reader.log") ||
  e2e_fail "the window could not be read from the accessibility bus: $(<"$E2E_OUT/reader.log")"
printf '%s\n' "$tree" >"$E2E_OUT/tree.txt"
expected='frame "MySQL 資料庫備份"
text "主機IP" labelled by label "主機IP"
text "帳號" labelled by label "帳號"
password text "密碼" labelled by label "密碼"
text "資料庫" labelled by label "資料庫"
text "備份日期" labelled by label "備份日期"
push button "執行遠端備份"'
[[ $tree == "$expected" ]] ||
  e2e_fail "the accessibility bus shows (expected, then shown):"$'\n'"$(diff <(echo "$expected") <(echo "$tree"))"
e2e_log "the window is a frame named by its caption, every field named by its label"
e2e_log "PASS"
