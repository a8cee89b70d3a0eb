# What a fresh Wine folder needs to show Traditional Chinese: the Ming faces
# a layout names (細明體, 新細明體, MingLiU, PMingLiU) replaced by Debian's
# look-alike "AR PL UMing TW" (fonts-arphic-uming), and that face linked
# behind the faces Wine draws its own text with (message boxes, title
# bars), which have no Chinese glyphs. Also Wine's own Tahoma and Marlett
# (fonts-wine), which Debian's Wine installs but does not load by itself:
# without Marlett a title bar's buttons show letters, without Tahoma the
# system's text is in whatever face is left.
#
# Sourced, never run, with WINEPREFIX set and its server up (wine.sh):
#   source scripts/lib/wine-fonts.sh
#   wine_fonts_install [EXTRA.reg]
# EXTRA.reg, a registry file in UTF-8 without its header line, is imported
# in the same run, for callers with keys of their own. Programs started
# afterwards see the fonts; one regedit run costs a fraction of a second,
# against one wine process for each value with "wine reg add".

WINE_FONTS_FACE="AR PL UMing TW"
WINE_FONTS_FILE=uming.ttc

# Faces linked to the look-alike. Wine draws message boxes and dialogs in
# Tahoma (MS Shell Dlg is Tahoma substituted, and a link for a substituted
# face is ignored) and title bars in Tahoma Bold. Every Wine program
# rewrites the link of Tahoma itself as it starts; Wine's own entry names
# PMingLiU, which the replacements above make the look-alike. Tahoma Bold
# has no entry of Wine's and so needs this one.
WINE_FONTS_LINKED=("Tahoma Bold")
WINE_FONTS_OWN=/usr/share/wine/fonts

# "hex(7):..." for a REG_MULTI_SZ holding the one string $1.
wine_fonts_multi_string() {
  local bytes
  bytes=$(printf '%s\0\0' "$1" | iconv -f UTF-8 -t UTF-16LE | od -An -v -tx1 | tr -s ' \n' ',')
  bytes=${bytes#,}
  echo "hex(7):${bytes%,}"
}

# The registry file, in UTF-8.
wine_fonts_reg() {
  local face link
  echo 'Windows Registry Editor Version 5.00'
  echo
  echo '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]'
  for face in 細明體 新細明體 MingLiU PMingLiU; do
    echo "\"$face\"=\"$WINE_FONTS_FACE\""
  done
  echo
  echo '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]'
  link=$(wine_fonts_multi_string "$WINE_FONTS_FILE,$WINE_FONTS_FACE")
  for face in "${WINE_FONTS_LINKED[@]}"; do
    echo "\"$face\"=$link"
  done
  echo
  # Wine reads a font of this list from the file named, Z: being "/";
  # a registry file doubles each "\".
  echo '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\Fonts]'
  local entry folder=${WINE_FONTS_OWN//\//\\\\}
  for entry in "Tahoma:tahoma.ttf" "Tahoma Bold:tahomabd.ttf" "Marlett:marlett.ttf"; do
    [[ -f $WINE_FONTS_OWN/${entry#*:} ]] || continue
    printf '"%s (TrueType)"="Z:%s\\\\%s"\n' "${entry%%:*}" "$folder" "${entry#*:}"
  done
  echo
}

wine_fonts_install() {
  local extra=${1:-} file
  file=$(mktemp "${TMPDIR:-/tmp}/wine-fonts.XXXXXX.reg")
  # regedit reads a file of version 5 as UTF-16 with its byte order mark;
  # in any other form it would take the names in the folder's ANSI code page.
  {
    printf '\xff\xfe'
    { wine_fonts_reg; [[ -z $extra ]] || cat "$extra"; } | sed 's/$/\r/' | iconv -f UTF-8 -t UTF-16LE
  } >"$file"
  local status=0
  wine regedit /S "Z:${file//\//\\}" >/dev/null 2>&1 || status=$?
  rm -f "$file"
  if ((status != 0)); then
    echo "wine-fonts.sh: regedit could not import the font settings (status $status)" >&2
    return 1
  fi
}
