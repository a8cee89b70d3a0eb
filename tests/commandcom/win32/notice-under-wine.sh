#!/usr/bin/env bash
# Usage: notice-under-wine.sh <win32_commandcom_tests.exe> <artifacts folder>
# The notice at a command's end in the notification area of a Wine virtual
# desktop (a taskbar's, which Wine's null display has not), on a private
# Xvfb server, in a Wine folder made as every test's is, with its fonts:
# first the notice's own tests, run in such a desktop so that its calls
# reach a notification area; then the real command.com in a console of its
# own, as ShellExecuteA starts it, once with a command that saves c:\shop.sql
# and once with one that fails, each ending with its balloon drawn above
# the taskbar (told by the balloon's white box in the desktop's blue). The
# screenshots go to notice-wine.png and notice-failure-wine.png in the
# artifacts folder.
set -euo pipefail

tests=$1
artifacts=$2
bin=$(dirname "$tests")

scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../scripts" && pwd)
source "$scripts/lib/process.sh"
source "$scripts/lib/wine.sh"
source "$scripts/lib/wine-fonts.sh"
source "$scripts/lib/wine-test.sh"
wine_test_begin notice-under-wine

DISPLAY=$("$scripts/private-xvfb" start "$work/x" $$) || fail "Xvfb did not start"
export DISPLAY
wine_prefix_start wine_fonts_install || fail "no Wine folder"

wine explorer /desktop=calls,800x600 "$tests" --gtest_filter='Notice.*' >"$work/calls.log" 2>&1 ||
  true
grep -q '^\[  PASSED  \] 2 tests\.' "$work/calls.log" && ! grep -q SKIPPED "$work/calls.log" ||
  fail "the notice's tests did not pass in a desktop with a notification area"

cp "$bin/commandcom_test_program.exe" "$work/emit.exe"
emit="Z:${work//\//\\}\\emit.exe"
shot=$work/shot.png

# The balloon's box, white, above the taskbar's right end.
balloon_drawn() {
  import -window "$1" "$shot" 2>/dev/null || return 1
  local white
  white=$(convert "$shot" -crop 300x100+500+470 +repage -fill black +opaque white \
    -format '%[fx:int(mean*w*h)]' info:)
  ((white > 2000))
}

# Starts command.com's console in desktop $1 with command.com's parameters
# $3..., waits for the balloon and keeps the screenshot as $2.
balloon_of() {
  local desktop=$1 png=$2 id
  shift 2
  wine explorer "/desktop=$desktop,800x600" start /unix "$bin/command.com" "$@" \
    >"$work/$desktop.log" 2>&1 &
  id=$(timeout 20 xdotool search --sync --name "^$desktop - Wine desktop\$" 2>/dev/null |
    head -n 1) || true
  [[ -n $id ]] || fail "no Wine desktop '$desktop' was mapped within 20 seconds"
  wait_until 20 balloon_drawn "$id" || fail "no balloon was drawn in desktop '$desktop'"
  mkdir -p "$artifacts"
  cp "$shot" "$artifacts/$png"
  xdotool windowunmap "$id"
}

balloon_of saved notice-wine.png /c "$emit" hello 0 '>' 'c:\shop.sql'
[[ $(cat "$WINEPREFIX/drive_c/shop.sql") == hello ]] || fail "c:\\shop.sql was not saved"
balloon_of failed notice-failure-wine.png /c "$emit" partial 2 \
  "mysqldump: Got error: 1049: Unknown database 'shop' when selecting the database" \
  '>' 'c:\shop.sql'
[[ $(cat "$WINEPREFIX/drive_c/shop.sql") == hello ]] || fail "the earlier c:\\shop.sql was not kept"
echo "the notices' balloons drawn under Wine; screenshots $artifacts/notice-wine.png," \
  "$artifacts/notice-failure-wine.png"
