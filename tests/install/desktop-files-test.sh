#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo pass the validators a distribution runs, and agree
# on the application's id, its icon and its launcher.
#   desktop-files-test.sh PACKAGING_DIR APP_ID
set -euo pipefail
packaging="$(cd "${1:?usage: desktop-files-test.sh PACKAGING_DIR APP_ID}" && pwd)"
app="${2:?usage: desktop-files-test.sh PACKAGING_DIR APP_ID}"
desktop="$packaging/$app.desktop"
metainfo="$packaging/$app.metainfo.xml"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
done
# The validator prints its complaints and still exits 0 on some of them; any output is a fault.
report="$(desktop-file-validate "$desktop" 2>&1)" || fail "desktop-file-validate refuses $desktop"
[ -z "$report" ] || fail "desktop-file-validate: $report"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refuses $metainfo"

grep -q "^Icon=$app\$" "$desktop" || fail "the desktop entry's icon is not $app"
grep -q "<id>$app</id>" "$metainfo" || fail "the metainfo's id is not $app"
grep -q "<launchable type=\"desktop-id\">$app.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $app.desktop"
# Every screenshot the metainfo shows is one of the repository's own.
root="$(dirname "$packaging")"
while IFS= read -r url; do
  file="${url#https://raw.githubusercontent.com/tessary/tessary/main/}"
  [ "$file" != "$url" ] && [ -f "$root/$file" ] || fail "the screenshot $url is not a file of the repository"
done < <(sed -n 's|.*<image>\(.*\)</image>.*|\1|p' "$metainfo")

[ "$failures" -eq 0 ] || { echo "$failures problem(s) with the desktop files" >&2; exit 1; }
echo "the desktop entry and the metainfo are valid and agree"
