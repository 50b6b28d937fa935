#!/usr/bin/env bash
# Makes the workbook fixtures of the workbook tests with LibreOffice (headless), so that the
# readers are checked against files another program wrote. Needs libreoffice-calc-nogui
# (scripts/install-check-tools). Run from anywhere; rewrites the fixtures beside this script.
#   lab_report_two_sheets.fods -> .xlsx, .ods, .xls  (title block, merged title, French headers,
#                                 "<0.5" values, a date, a two-decimal number, a second sheet)
#   lab_control.csv            -> .xlsx              (semicolon CSV, UTF-8)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
profile="$(mktemp -d)"
trap 'rm -rf "$profile"' EXIT
lo=(soffice -env:UserInstallation="file://$profile" --headless --norestore)
cd "$here"
"${lo[@]}" --convert-to xlsx:"Calc MS Excel 2007 XML" --outdir "$here" lab_report_two_sheets.fods
"${lo[@]}" --convert-to ods:calc8 --outdir "$here" lab_report_two_sheets.fods
"${lo[@]}" --convert-to xls:"MS Excel 97" --outdir "$here" lab_report_two_sheets.fods
# CSV filter options: field separator ';' (59), text delimiter '"' (34), UTF-8 (76), first line 1.
"${lo[@]}" --infilter="CSV:59,34,76,1" --convert-to xlsx:"Calc MS Excel 2007 XML" \
  --outdir "$here" lab_control.csv
# Password-protected workbooks (.xls and .ods: LibreOffice encrypts these two formats), when
# LibreOffice's Python bridge is installed (python3-uno).
if /usr/bin/python3 -c 'import uno' 2>/dev/null; then
  /usr/bin/python3 "$here/save_with_password.py" "$profile" "$here/lab_control.xlsx" \
    "$here/password_protected.xls" "MS Excel 97"
  /usr/bin/python3 "$here/save_with_password.py" "$profile" "$here/lab_control.xlsx" \
    "$here/password_protected.ods" calc8
fi
