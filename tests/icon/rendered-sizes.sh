#!/usr/bin/env bash
# Usage: rendered-sizes.sh windows DRAWING ICON-FILE
#        rendered-sizes.sh hicolor DRAWING BUILD-DIR
#
# Every size of the program's icon is the drawing rendered at that size:
# each picture, pixel for pixel, is what rsvg-convert makes of DRAWING
# directly at its size, so none is a smaller one scaled up. "windows" reads
# the pictures of the icon file that dbbackup.exe carries; "hicolor"
# installs BUILD-DIR into a folder of its own and reads the icon theme's
# files there, the drawing itself among them.
set -euo pipefail
mode=$1 drawing=$2 built=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Prints how many pixels of PNG $2 differ from the drawing rendered at $1.
differing_pixels() {
  local size=$1 picture=$2
  rsvg-convert --width="$size" --height="$size" --output="$work/drawn-$size.png" "$drawing"
  # compare prints the count on stderr and exits 1 when they differ, 2 when
  # it cannot compare them (other dimensions, no picture).
  compare -metric AE "$picture" "$work/drawn-$size.png" null: 2>&1 || true
}

# The comparison tells a scaled picture from a rendered one: the 48-pixel
# picture scaled to 256, as the icon once was, differs from the drawing at 256.
rsvg-convert --width=48 --height=48 --output="$work/small.png" "$drawing"
convert "$work/small.png" -resize 256x256 "$work/scaled.png"
scaled=$(differing_pixels 256 "$work/scaled.png")
[[ $scaled =~ ^[0-9]+$ && $scaled -gt 0 ]] ||
  fail "a 48-pixel picture scaled to 256 is not told from the drawing at 256 ($scaled)"

case $mode in
  windows)
    # Largest first, as Windows stores them: the shell's views, and the
    # title bar and taskbar at 100% to 250%.
    sizes=(256 128 96 64 48 40 32 24 20 16)
    listing=$(identify -format '%wx%h\n' "$built")
    expected=$(for size in "${sizes[@]}"; do echo "${size}x$size"; done)
    [[ $listing == "$expected" ]] ||
      fail "$built holds"$'\n'"$listing"$'\n'"instead of"$'\n'"$expected"
    for index in "${!sizes[@]}"; do
      size=${sizes[$index]}
      convert "${built}[$index]" "PNG32:$work/picture-$size.png"
      differing=$(differing_pixels "$size" "$work/picture-$size.png")
      [[ $differing == 0 ]] || fail "the icon's $size-pixel picture is not the drawing at $size: $differing"
    done
    ;;
  hicolor)
    sizes=(16 22 24 32 48 64 128 256)
    cmake --install "$built" --prefix "$work/installed" >/dev/null
    theme=$work/installed/share/icons/hicolor
    listing=$(cd "$theme" && find . -type f | LC_ALL=C sort)
    expected=$(for size in "${sizes[@]}"; do echo "./${size}x$size/apps/dbbackup.png"; done
      echo ./scalable/apps/dbbackup.svg)
    expected=$(LC_ALL=C sort <<<"$expected")
    [[ $listing == "$expected" ]] ||
      fail "the theme holds"$'\n'"$listing"$'\n'"instead of"$'\n'"$expected"
    for size in "${sizes[@]}"; do
      picture=$theme/${size}x$size/apps/dbbackup.png
      differing=$(differing_pixels "$size" "$picture")
      [[ $differing == 0 ]] || fail "the theme's $size-pixel picture is not the drawing at $size: $differing"
    done
    cmp -s "$drawing" "$theme/scalable/apps/dbbackup.svg" ||
      fail "the theme's scalable picture is not the drawing"
    ;;
  *)
    echo "usage: rendered-sizes.sh windows|hicolor DRAWING ICON-FILE|BUILD-DIR" >&2
    exit 2
    ;;
esac
((failures == 0)) || exit 1
echo "every size is the drawing rendered at it: ${sizes[*]}"
