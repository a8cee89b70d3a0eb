#!/usr/bin/env bash
# Usage: window-under-wine.sh <dbbackup.exe> <WindowProbe.exe> <screenshot.png>
# dbbackup.exe under Wine on a private Xvfb server, in a Wine folder of its
# own (scripts/lib/wine.sh): a Wine folder's desktop draws on the display
# its first program found, or on none, and has one active window, which
# the console windows and forms of other tests in a shared folder would
# take from this one. The probe reads the window from inside the program:
# its controls, fonts, colours, tab order and focus, and from outside, as a
# screen reader does, what the system's accessibility names each control.
# Keys and clicks go in through the X server as a user's do: Tab moves the
# focus, the password edit shows only its mask, a click on the button inside
# the group box reaches its handler (the refusal box, for the empty host),
# Enter closes the box and the focus returns; the preview shows the password
# masked, the question about an existing dump file defaults to No and closes
# on Esc; a pasted password of 40,000 characters shows its whole mask in a
# preview that stays within the screen, and then, with no question about the
# existing file, that the command line is too long to start; Alt+F4 ends the
# program with status 0. A copy of the program in a folder without
# command.com says so after the preview, again without the question.
# Black text is dark in the window's screenshot. Screenshots of the window,
# of the refusal box and of the long preview go beside <screenshot.png>.
set -euo pipefail

program=$1
probe_exe=$2
screenshot=$3
title='MySQL 資料庫備份'
# Message boxes carry the program's title, from its file's name.
box_title=dbbackup

scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../scripts" && pwd)
source "$scripts/lib/process.sh"
source "$scripts/lib/wine.sh"
source "$scripts/lib/wine-fonts.sh"
source "$scripts/lib/wine-test.sh"
wine_test_begin window-under-wine

# Whole texts, or the difference.
same() {
  [[ $2 == "$3" ]] && return 0
  fail "$1 differs (expected, then actual):"$'\n'"$(diff <(echo "$2") <(echo "$3") || true)"
}

DISPLAY=$("$scripts/private-xvfb" start "$work/x" $$) || fail "Xvfb did not start"
export DISPLAY
wine_prefix_start || fail "no Wine folder"

# There is no window manager: the program's frame is Wine's own, drawn as
# Windows draws it (the X window is the whole frame), and Wine manages the
# windows itself, rather than wait two seconds for a window manager that
# never answers each time one of them is hidden.
cat >"$work/program.reg" <<'EOF'
[HKEY_CURRENT_USER\Software\Wine\AppDefaults\dbbackup.exe\X11 Driver]
"Decorated"="N"
"Managed"="N"

EOF
wine_fonts_install "$work/program.reg" || fail "the fonts could not be set"

wine_test_start_window "$program" "$title"
id=$window_id
# Only this program's windows count.
probe() { wine "$probe_exe" --on "$id" "$@"; }
[[ $(xdotool getwindowname "$id") == "$title" ]] || fail "the window's X title is not '$title'"
geometry=$(xwininfo -id "$id")
frame="$(awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
  /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print x "," y " " w "x" h }' <<<"$geometry")"
# The layout's frame place; its client area of 557x348 inside Wine's
# frame of 4 pixels and caption of 19.
same "the frame on the X screen" "195,112 565x375" "$frame"

report=$(probe window "$title") || fail "the probe could not read the window"
same "the window" "$(
  cat <<'EOF'
form DbbackupForm "MySQL 資料庫備份" frame 195,112 client 557x348 at 199,135 sizeable minimize maximize icon MAINICON small MAINICON sizes 256 128 96 64 48 40 32 24 20 16 background #f5f5f5
  Button 0,0 557x348 groupbox controlparent "" font 細明體 -13 charset 136 colour #000000 on #f5f5f5
    Static 294,64 41x14 noprefix "主機IP" ink 1,1 39x12 font 細明體 -13 charset 136 colour #000000 on #f5f5f5
    Edit 344,56 121x21 limit 2147483646 tabstop "" font 細明體 -13 charset 136 colour #000000 on #ffffff
    Static 308,96 28x14 noprefix "帳號" ink 0,1 26x12 font 細明體 -13 charset 136 colour #000000 on #f5f5f5
    Edit 344,88 121x21 limit 2147483646 tabstop "" font 細明體 -13 charset 136 colour #000000 on #ffffff
    Static 308,128 28x14 noprefix "密碼" ink 0,1 26x12 font 細明體 -13 charset 136 colour #000000 on #f5f5f5
    Edit 344,120 121x21 password '*' shows "" limit 2147483646 tabstop font 細明體 -13 charset 136 colour #000000 on #ffffff
    Static 294,160 42x14 noprefix "資料庫" ink 0,1 40x12 font 細明體 -13 charset 136 colour #000000 on #f5f5f5
    Edit 344,152 121x21 limit 2147483646 tabstop "" font 細明體 -13 charset 136 colour #000000 on #ffffff
    Static 280,192 56x14 noprefix "備份日期" ink 0,1 54x12 font 細明體 -13 charset 136 colour #000000 on #f5f5f5
    Edit 344,184 121x21 limit 2147483646 tabstop "STAMP" font 細明體 -13 charset 136 colour #000000 on #ffffff
    Button 344,216 121x25 push tabstop "執行遠端備份" font 細明體 -13 charset 136 colour #000000 on #f5f5f5
    Static 16,272 252x14 noprefix "如果要執行遠端備份，需在mysql>開權限" ink 0,1 244x13 font 細明體 -13 charset 136 colour #800000 on #f5f5f5
    Static 16,288 525x14 noprefix "例：mysql> grant all on *.* to username@192.168.1.10 identified by 'password';" ink 0,1 468x13 font 細明體 -13 charset 136 colour #000000 on #f5f5f5
    Static 16,304 200x14 noprefix "如果要開一class ip 權限,如下:" ink 0,1 188x13 font 細明體 -13 charset 136 colour #800000 on #f5f5f5
    Static 16,320 503x14 noprefix "mysql> grant all on *.* to username@"192.168.1.%" identified by 'password';" ink 0,1 446x13 font 細明體 -13 charset 136 colour #000000 on #f5f5f5
    Static 8,16 168x14 noprefix "請輸入要備份的資料庫資訊" ink 0,1 166x12 font 細明體 -13 charset 136 colour #000000 on #f5f5f5
tab Edit@344,56 Edit@344,88 Edit@344,120 Edit@344,152 Edit@344,184 Button@344,216 Edit@344,56
focus Edit@344,56
EOF
)" "$(sed -E 's/"[0-9]{8}"/"STAMP"/' <<<"$report")"

# A screen reader hears each field by the label just before it, the
# password field as one that hides what it holds, and the button by its
# caption. Wine's accessibility knows the edit's role and how it finds its
# name; every other control is a plain "client" named by its own text.
accessible=$(probe accessible "$title") || fail "the probe could not read the window's accessibility"
same "what a screen reader hears" "$(
  cat <<'EOF'
client ""
  client "主機IP"
  text "主機IP"
  client "帳號"
  text "帳號"
  client "密碼"
  text "密碼" protected
  client "資料庫"
  text "資料庫"
  client "備份日期"
  text "備份日期"
  client "執行遠端備份"
  client "如果要執行遠端備份，需在mysql>開權限"
  client "例：mysql> grant all on *.* to username@192.168.1.10 identified by 'password';"
  client "如果要開一class ip 權限,如下:"
  client "mysql> grant all on *.* to username@"192.168.1.%" identified by 'password';"
  client "請輸入要備份的資料庫資訊"
EOF
)" "$accessible"

# Keys go to the window with the input focus.
xdotool key Tab
probe window "$title" "focus Edit@344,88" >/dev/null || fail "Tab did not move to Edit2"
xdotool key Tab
xdotool type secret
password_line=$(grep -F "password '*'" <<<"$report")
probe window "$title" "${password_line/shows \"\"/shows \"******\"}" >/dev/null ||
  fail "the password edit does not show six '*' for six typed characters"

mkdir -p "$(dirname "$screenshot")"
# Mapped is not yet painted: wait for a picture with more than a handful of
# colours (text and frames), then keep that one.
painted() {
  import -window "$1" "$work/shot.png" 2>/dev/null &&
    (($(convert "$work/shot.png" -format '%k' info:) > 16))
}
wait_until 10 painted "$id" || fail "the window was never painted"
mv "$work/shot.png" "$screenshot"
wine_test_check_ink "$report" "$screenshot"

# Black text is drawn black, as on Linux: of the pixels of a black label's
# text, or of the date field's (inside its border), most are dark. A face
# smoothed where its strokes are a pixel thin leaves hardly any.
# In percent: of the pixels not of the background, those darker than #606060.
dark_share() {
  convert "$screenshot" -crop "$1" +repage -colorspace gray -depth 8 txt:- |
    awk -F'[()]' 'NR > 1 { split($2, v, ","); g = v[1] + 0; if ($2 ~ /%/) g *= 2.55
      if (g < 235) { ink++; if (g < 96) dark++ } }
      END { print ink ? int(100 * dark / ink) : 0 }'
}
# The client area begins 4 pixels right and 23 down of the frame's corner.
for text in "Label2 16,288 525x14" "Label4 16,320 503x14" "Label10 8,16 168x14" \
  "Edit5 348,188 113x13"; do
  read -r name place size <<<"$text"
  share=$(dark_share "$size+$((${place%,*} + 4))+$((${place#*,} + 23))")
  ((share >= 50)) || fail "$name's text is faint: only $share% of its pixels are dark"
done

# The button is in the group box, whose window its click goes to first.
read -r left top < <(sed -nE '1s/.* at ([0-9]+),([0-9]+) .*/\1 \2/p' <<<"$report")
xdotool mousemove $((left + 344 + 60)) $((top + 216 + 12)) click 1
box=$(probe message-box "$box_title") || fail "no message box after the button's click"
same "the refusal box" "$(
  cat <<'EOF'
box "dbbackup" owner none centred
text "「主機IP」是空白的：備份程式會把下一個字（資料庫名稱）當成主機，備份無法進行。請填入伺服器的位址或名稱後再試一次。
The 主機IP (host) field is empty: the dump utility would take the next word, the database, for the host, and the backup could not run. Fill in the server's address or name and try again."
button "OK" default
EOF
)" "$box"
box_id=$(xdotool search --onlyvisible --name "^$box_title\$" | head -n 1)
wait_until 10 painted "$box_id" || fail "the message box was never painted"
mv "$work/shot.png" "$(dirname "$screenshot")/message-box-win32.png"

xdotool key Return
probe no-message-box "$box_title" || fail "Enter did not close the message box"
probe window "$title" "focus Button@344,216" >/dev/null ||
  fail "the focus did not return to the button"

# Types the host, the account and $database into the window from its host
# field on, and waits until the database field holds it: a click that Wine
# meets while it still handles the keys leaves the focus in the field after
# the boxes. $1 names the window in a failure.
type_the_fields() {
  xdotool type dbhost
  xdotool key Tab
  xdotool type backup
  xdotool key Tab Tab
  xdotool type "$database"
  probe window "$title" \
    "    Edit 344,152 121x21 limit 2147483646 tabstop \"$database\" font 細明體 -13 charset 136 colour #000000 on #ffffff" \
    >/dev/null || fail "$1 database field never held what was typed"
}

# With a host, an account and a database the button shows the command with
# the password masked; a dump file of today's name already on drive C:
# brings the question, whose default is No and which Esc closes (the
# system's own box without a Cancel button ignores Esc).
stamp=$(sed -nE 's/.* "([0-9]{8})" font .*/\1/p' <<<"$report")
database=windowprobe
: >"$WINEPREFIX/drive_c/$database$stamp.sql"
xdotool key Tab
type_the_fields the
xdotool click 1
box=$(probe message-box "$box_title") || fail "no preview after the button's click"
same "the preview" "box \"dbbackup\" owner none centred
text \"c:\\mysql\\bin\\mysqldump --routines -u backup -p****** -h dbhost $database > c:\\$database$stamp.SQL\"
button \"OK\" default" "$box"
xdotool key Return
box=$(probe message-box "$box_title" 'button "否(&N)" default') ||
  fail "no question after the preview: $box"
same "the question" "box \"dbbackup\" owner none centred
text \"備份檔 c:\\$database$stamp.sql 已經存在。
新的備份完成後才會取代它；備份失敗時會保留原有的檔案。
要以新的備份取代它嗎？\"
icon
button \"是(&Y)\"
button \"否(&N)\" default" "$box"
xdotool key Escape
probe no-message-box "$box_title" || fail "Esc did not close the question"
probe window "$title" "focus Button@344,216" >/dev/null ||
  fail "the focus did not return to the button after the question"

# A password of 40,000 characters, pasted: the preview shows its mask as
# long, whole, in a box that stays within the screen.
long_password=$(printf 'p%.0s' {1..40000})
printf '%s' "$long_password" | xclip -selection clipboard
xdotool mousemove $((left + 344 + 60)) $((top + 120 + 10)) click 1
xdotool key End ctrl+v
# "secret" and the pasted characters. The line is longer than a Windows
# command line may be, so it is looked for here rather than by the probe.
mask=$(printf '*%.0s' {1..40006})
pasted() {
  local now
  now=$(probe window "$title") && grep -qF "${password_line/shows \"\"/shows \"$mask\"}" <<<"$now"
}
wait_until 10 pasted || fail "the password edit did not take the pasted 40,000 characters"
xdotool mousemove $((left + 344 + 60)) $((top + 216 + 12)) click 1
box=$(probe message-box "$box_title") || fail "no preview of the long password"
same "the long password's preview" "box \"dbbackup\" owner none centred
text \"c:\\mysql\\bin\\mysqldump --routines -u backup -p$mask -h dbhost $database > c:\\$database$stamp.SQL\"
layout client 790x443 text 11,11 768x384 button 691,406 88x26
button \"OK\" default" "$box"
box_id=$(xdotool search --onlyvisible --name "^$box_title\$" | head -n 1)
wait_until 10 painted "$box_id" || fail "the long preview was never painted"
mv "$work/shot.png" "$(dirname "$screenshot")/message-box-long-win32.png"
# The line is too long to start: said at once, before any question about
# the file it would have replaced.
cannot_start() {
  printf '%s\n' 'box "dbbackup" owner none centred' \
    "text \"無法啟動命令直譯器 command.com，備份沒有執行。
原因：$1\"" 'button "OK" default'
}
xdotool key Return
box=$(probe message-box "$box_title" 'text "無法啟動命令直譯器 command.com，備份沒有執行。') ||
  fail "no refusal after the long preview: $box"
same "the refusal of the long line" "$(cannot_start "命令列超過系統允許的長度。
The command line is longer than the system allows.")" "$box"
xdotool key Return
probe no-message-box "$box_title" || fail "Enter did not close the refusal of the long line"

xdotool key alt+F4
wait_until 10 proc_gone "$program_pid" || fail "the program did not end after Alt+F4"
status=0
wait "$program_pid" || status=$?
program_pid=
((status == 0)) || fail "the program ended with status $status"
# The program alone in a folder, command.com nowhere the system looks: the
# preview, then the reason, and the earlier dump is not asked about.
mkdir "$work/alone"
cp "$program" "$work/alone/"
wine_test_start_window "$work/alone/$(basename "$program")" "$title"
id=$window_id
probe window "$title" "focus Edit@344,56" >/dev/null || fail "the copy's host field has no focus"
type_the_fields "the copy's"
read -r left top < <(sed -nE '1s/.* at ([0-9]+),([0-9]+) .*/\1 \2/p' <<<"$(probe window "$title")")
xdotool mousemove $((left + 344 + 60)) $((top + 216 + 12)) click 1
box=$(probe message-box "$box_title") || fail "no preview in the copy"
xdotool key Return
box=$(probe message-box "$box_title" 'text "無法啟動命令直譯器 command.com，備份沒有執行。') ||
  fail "no refusal without command.com: $box"
same "the refusal without command.com" "$(cannot_start "找不到程式檔案：請把 command.com 和 dbbackup.exe 放在同一個資料夾。
The program file was not found: keep command.com in the same folder as dbbackup.exe.")" "$box"
xdotool key Return
probe no-message-box "$box_title" || fail "Enter did not close the refusal without command.com"
xdotool key alt+F4
wait_until 10 proc_gone "$program_pid" || fail "the copy did not end after Alt+F4"
wait "$program_pid" || true
program_pid=

echo "window '$title' at 195,112 under Wine on $DISPLAY; screenshots in $(dirname "$screenshot")"
