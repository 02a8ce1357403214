#!/usr/bin/env bash
# Renders a few gallery screens and fails on a missing picture, a wrong size or a blank (single-colour) frame.
set -euo pipefail
SOURCE=$1 BUILD=$2
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
ZAPKIN_BUILD=$BUILD "$SOURCE/tools/screens.sh" "$OUT" 540x960 --only consent start settings
for name in consent-phone start-phone settings-phone; do
    picture=$OUT/$name.png
    [ -f "$picture" ] || { echo "missing $name.png"; exit 1; }
    read -r width height spread < <(identify -format '%w %h %[fx:standard_deviation]\n' "$picture")
    [ "$width x $height" = "540 x 960" ] || { echo "$name.png is ${width}x$height"; exit 1; }
    awk -v s="$spread" 'BEGIN { exit !(s > 0.02) }' || { echo "$name.png is blank (spread $spread)"; exit 1; }
done
grep -q 'settings-phone.png' "$OUT/index.html" || { echo "index.html does not list the pictures"; exit 1; }
