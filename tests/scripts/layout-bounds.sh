#!/usr/bin/env bash
# The reader of stored layouts that the window drivers take the controls'
# places from (scripts/lib/layout-bounds.awk): each row a layout, the name
# asked for, and the whole output and status expected.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
reader=$root/scripts/lib/layout-bounds.awk

nested=$'object Form1: TForm1\n  Left = 195\n  Top = 112\n  Caption = \'x\'\n'\
$'  object Panel1: TPanel\n    Left = 10\n    Top = 20\n    Width = 200\n    Height = 100\n'\
$'    object Edit1: TEdit\n      Left = 5\n      Top = 6\n      Width = 50\n      Height = 21\n    end\n'\
$'  end\n  object Edit2: TEdit\n    Left = 1\n    Top = 2\n    Width = 30\n    Height = 22\n  end\nend\n'
quoted=$'object Form1: TForm1\n  Caption = \'it\'\'s 資料庫 = \'\'備份\'\'\'\nend\n'
crlf=$(printf 'object Form1: TForm1\r\n  Caption = %s\r\n  object Edit1: TEdit\r\n    Left = 7\r\n    Top = 8\r\n    Width = 9\r\n    Height = 10\r\n  end\r\nend\r\n' "'a b'")

# name|layout|asked|expected output|expected status
rows=(
  "a field of the program's window|$(cat "$root/app/Unit1.dfm")|Edit5|344 184 121 21|0"
  "the program's button|$(cat "$root/app/Unit1.dfm")|Button2|344 216 121 25|0"
  "the program's title|$(cat "$root/app/Unit1.dfm")|caption|MySQL 資料庫備份|0"
  "places inside a parent add up, the form's own does not count|$nested|Edit1|15 26 50 21|0"
  "a parent's place stays with its children|$nested|Edit2|1 2 30 22|0"
  "a parent itself|$nested|Panel1|10 20 200 100|0"
  "quotes doubled in the caption, UTF-8 and '=' kept|$quoted|caption|it's 資料庫 = '備份'|0"
  "CR LF line ends|$crlf|Edit1|7 8 9 10|0"
  "CR LF line ends in the caption|$crlf|caption|a b|0"
  "a control the layout does not have|$nested|Edit3||1"
  "the form is no control of itself|$nested|Form1||1"
)

failures=0
for row in "${rows[@]}"; do
  IFS='|' read -r name layout asked expected status <<<"${row//$'\n'/$'\x1f'}"
  layout=${layout//$'\x1f'/$'\n'}
  got_status=0
  got=$(awk -v name="$asked" -f "$reader" <<<"$layout") || got_status=$?
  if [[ $got != "$expected" || $got_status != "$status" ]]; then
    echo "FAIL $name: got \"$got\" (status $got_status), expected \"$expected\" (status $status)"
    failures=$((failures + 1))
  fi
done
echo "layout-bounds: $((${#rows[@]} - failures)) of ${#rows[@]} rows as expected"
((failures == 0))
