#!/usr/bin/env bash
# Takes a screenshot of every screen and popup (scripts/tour.script) at several window sizes.
#   scripts/screenshots.sh OUT [WxH ...]     pictures into OUT/<WxH>/ (default sizes below)
#   scripts/screenshots.sh compare A B       exit 1 unless both folders hold the same pixels
# Uses the release build; a fresh data folder for each size, so every walk starts as a new player.
# The local test ads load at once (they wait in wall-clock time otherwise, so a banner would show
# in one walk and not in the next).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${1:-}" = compare ]; then
  [ $# -eq 3 ] || { echo "usage: $0 compare A B" >&2; exit 2; }
  status=0
  while IFS= read -r picture; do
    if ! cmp -s "$2/$picture" "$3/$picture"; then
      echo "differs: $picture"
      status=1
    fi
  done < <(cd "$2" && find . -name '*.png' | sort)
  [ $status -eq 0 ] && echo "same pixels: $(cd "$2" && find . -name '*.png' | wc -l) pictures"
  exit $status
fi
[ $# -ge 1 ] || { echo "usage: $0 OUT [WxH ...]" >&2; exit 2; }
out="$(mkdir -p "$1" && cd "$1" && pwd)"
shift
assets="$(mktemp -d)"
trap 'rm -rf "$assets"' EXIT
cp -r "$root/assets/." "$assets/"
python3 - "$assets/settings/MobileAdsSettings.json" <<'PY'
import json, sys
with open(sys.argv[1]) as f:
    settings = json.load(f)
settings["localAdNetwork"]["loadDelaySeconds"] = 0
with open(sys.argv[1], "w") as f:
    json.dump(settings, f, indent=2)
PY
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(540x960 1440x2560 1600x900)
for size in "${sizes[@]}"; do
  mkdir -p "$out/$size"
  data="$(mktemp -d)"
  (cd "$out/$size" && "$root/build/release/tessary" --headless --seed 1 --window "$size" --data-dir "$data" \
      --assets "$assets" --script "$root/scripts/tour.script" > /dev/null 2> "$out/$size/log.txt")
  rm -rf "$data"
  echo "$size: $(find "$out/$size" -name '*.png' | wc -l) pictures in $out/$size"
done
