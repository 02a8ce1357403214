#!/usr/bin/env bash
# Renders every screen the game can reach into OUT_DIR as PNGs, plus an index.html contact page.
# Usage: tools/screens.sh OUT_DIR [SHAPE...] [--only NAME...]; shapes are 540x960, 1080x2340 and 768x1024.
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=${1:?usage: tools/screens.sh OUT_DIR [SHAPE...] [--only NAME...]}
shift
SHAPES=()
ONLY=()
while [ $# -gt 0 ]; do
    if [ "$1" = --only ]; then shift; ONLY=("$@"); break; fi
    SHAPES+=("$1"); shift
done
ALL_SHAPES=
[ ${#SHAPES[@]} -gt 0 ] || { SHAPES=(540x960 1080x2340 768x1024); ALL_SHAPES=1; }
BUILD=${ZAPKIN_BUILD:-build/dev}
GAME=$BUILD/app/zapkin
SAVE=$BUILD/tools/save/zapkin-save
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null MESA_SHADER_CACHE_DISABLE=true
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
CLOCK="2027-01-01 12:00:00"

wanted() {
    [ ${#ONLY[@]} -eq 0 ] || [ -n "${FORCE:-}" ] && return 0
    local n
    for n in "${ONLY[@]}"; do [ "$n" = "$1" ] && return 0; done
    return 1
}

# A save for a player past the tutorial with coins to spend; extra key=JSON pairs override its fields.
make_save() {
    local dir=$1; shift
    mkdir -p "$dir"
    python3 - "$BASE" "$@" >"$dir/save.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
d.update(player_consent=True, tutorialStep=6,
         player_currency={"green": 5000, "yellow": 5000, "red": 5000, "universal": 5000})
for pair in sys.argv[2:]:
    key, value = pair.split("=", 1)
    d[key] = json.loads(value)
json.dump(d, sys.stdout)
PY
    "$SAVE" write "$dir/data.dat" <"$dir/save.json"
    # ZAPKIN_TEXT_SCALE=125 or 150 pictures the screens with the player's bigger text.
    if [ -n "${ZAPKIN_TEXT_SCALE:-}" ]; then echo "{\"TextScale\": $ZAPKIN_TEXT_SCALE}" >"$dir/prefs.json"; fi
}

# Layout point (anchor x y, reference offset x y on the 540 x 960 canvas) to window pixels from the bottom left.
pt() {
    python3 -c "
import sys
w, h = map(int, '$SIZE'.split('x'))
ax, ay, px, py = map(float, sys.argv[1:])
s = min(w / 540, h / 960)
print(round(w * ax + px * s), round(h * ay + py * s))" "$@"
}

# shot NAME FRAMES SCRIPT_TEXT [game options...]: one picture of the current shape from a fresh copy of the prepared data.
shot() {
    local name=$1 frames=$2 script=$3; shift 3
    wanted "$name" || return 0
    local dir=$WORK/run-$name-$SIZE
    rm -rf "$dir"; cp -r "$DATA" "$dir"
    printf '%s\n' "$script" >"$dir/script.txt"
    "$GAME" --headless --quiet --seed 7 --clock "$CLOCK" --ads always --battery 0.8 --data-dir "$dir" \
        --size "$SIZE" --frames "$frames" --script "$dir/script.txt" --screenshot "$OUT/$name-$TAG.png" "$@"
    LAST_DIR=$dir
}

# The save a first launch writes, as the base every prepared save edits.
"$GAME" --headless --quiet --seed 7 --clock "$CLOCK" --data-dir "$WORK/first" --frames 2 >/dev/null
BASE=$WORK/base.json
"$SAVE" dump "$WORK/first/data.dat" >"$BASE"

YESTERDAY=$(python3 -c "import json; print(json.load(open('$BASE'))['lastCaseGeneration']['ticks'] - 864000000000)")

shape_name() {
    case $1 in 540x960) echo phone ;; 1080x2340) echo tall ;; 768x1024) echo wide ;; *) echo "$1" ;; esac
}

# render_shape SIZE: every screen at one shape, in its own work folder so the shapes can render side by side.
render_shape() {
    SIZE=$1 TAG=$(shape_name "$1") WORK=$WORK/$1
    mkdir -p "$WORK/fresh"; DATA=$WORK/fresh
    shot splash 30 ""
    shot consent 240 ""
    make_save "$WORK/played"; DATA=$WORK/played
    shot loading 185 ""
    shot start 300 ""
    read -r sx sy < <(pt 0.5 1 -194 -442)
    shot settings 400 "6 tap $sx $sy"
    read -r lx ly < <(pt 0.5 0.5 0 -119)
    shot settings-language 460 "6 tap $sx $sy
7 tap $lx $ly"
    read -r cx cy < <(pt 0.5 0.5 -95 -256)
    shot credits 520 "6 tap $sx $sy
7 tap $cx $cy"
    read -r px py < <(pt 0.5 0 0 270)
    shot run-early 560 "6 down 0 $px $py
8 up 0"
    shot run-high 2400 "" --autoplay
    read -r tx ty < <(pt 0.5 0 -175 80)
    shot characters 480 "6 tap $tx $ty"
    # The tall phones lift the carousel's side arrows over the side platforms.
    arrow_y=100; [ "$TAG" = tall ] && arrow_y=180
    read -r rx ry < <(pt 1 0.5 -44 $arrow_y)
    read -r bx by < <(pt 0.5 0.5 0 40)
    shot purchase 600 "6 tap $tx $ty
7.5 tap $rx $ry
8.5 tap $bx $by"
    read -r ax ay < <(pt 1 1 -80 -128)
    shot rental 900 "6 tap $tx $ty
8 tap $ax $ay"
    for list in skins:-175 accessories:0 tracks:175; do
        read -r lx ly < <(pt 0.5 0 "${list#*:}" 210)
        shot "${list%%:*}" 600 "6 tap $tx $ty
8 tap $lx $ly"
    done
    read -r nx ny < <(pt 0.5 0 175 80)
    shot pinball 480 "6 tap $nx $ny"
    read -r bpx bpy < <(pt 0.5 0.5 0 -370)
    shot pinball-case 800 "6 tap $nx $ny
8 tap $bpx $bpy"
    # Screens no tap reaches at a set time open by code (--open) over the start screen or a run under way.
    for rarity in common rare epic legendary; do shot "prize-$rarity" 720 "" --open "prize-$rarity"; done
    shot level-up 720 "" --open level-up
    for power in boost shield; do
        shot "$power" 600 "6 down 0 $px $py
8 up 0" --open "$power" --open-at 8.4
    done
    # The life's points counting into the level meter, before the continue offer covers it.
    shot experience 540 "6 down 0 $px $py
8 up 0" --open experience --open-at 8.4
    # The player's options: the colour-blind marks on the coins and the cases, and the biggest text.
    make_save "$WORK/marked"; echo '{"ColorBlindMode": 1}' >"$WORK/marked/prefs.json"; DATA=$WORK/marked
    shot run-colour-blind 2400 "" --autoplay
    shot pinball-colour-blind 480 "6 tap $nx $ny"
    make_save "$WORK/bigger"; echo '{"TextScale": 150}' >"$WORK/bigger/prefs.json"; DATA=$WORK/bigger
    shot start-text-150 300 ""
    shot settings-text-150 400 "6 tap $sx $sy"
    DATA=$WORK/played
    read -r wx wy < <(pt 0.5 1 194 -472)
    shot wheel-ad 900 "6 tap $wx $wy"
    read -r gx gy < <(pt 0 1 115 -318)
    shot bundle 480 "6 tap $gx $gy"
    # Let go of the play button to start, then hold still so the hero climbs into the first obstacle.
    read -r hx hy < <(pt 0.5 0 0 200)
    read -r ox oy < <(pt 0.5 0.5 0 -205)
    death="6 down 0 $px $py
7 up 0
8 down 0 $hx $hy
11.5 up 0"
    shot game-over-ad 720 "$death"
    shot game-over 1080 "$death
12 tap $ox $oy
14 tap $ox $oy
16 tap $ox $oy"
    if wanted postcard; then
        # The share tab beside the card's bottom button writes the postcard into the data folder.
        read -r shx shy < <(pt 0.5 0.5 180 -250)
        FORCE=1 shot postcard-share 1300 "$death
12 tap $ox $oy
18 tap $shx $shy"
        rm -f "$OUT/postcard-share-$TAG.png"
        card=$(find "$LAST_DIR" -name '*.jpg' | sort | head -n 1)
        if [ -n "$card" ]; then convert "$card" "$OUT/postcard-$TAG.png"; else echo "no postcard in $LAST_DIR" >&2; fi
    fi
    read -r cox coy < <(pt 0.5 0.5 0 -85)
    revive="$death
12 tap $cox $coy
20 down 0 $hx $hy
24 up 0"
    shot game-over-25 1500 "$revive"
    shot game-over-50 2100 "$revive
26 tap $cox $coy
28 down 0 $hx $hy
50 up 0"
    make_save "$WORK/yesterday" "lastCaseGeneration={\"ticks\": $YESTERDAY, \"kind\": 2}"; DATA=$WORK/yesterday
    shot wheel-daily 420 ""
    step=0
    for stage in intro game spinner pinball characters-start characters-end; do
        make_save "$WORK/tutorial-$stage" "tutorialStep=$step"; DATA=$WORK/tutorial-$stage
        shot "tutorial-$stage" 420 ""
        step=$((step + 1))
    done
}

jobs=()
for shape in "${SHAPES[@]}"; do render_shape "$shape" & jobs+=($!); done
# The start screen and the settings in each language, at the phone shape (only for the full gallery).
languages() {
    SIZE=540x960 WORK=$WORK/languages
    local code=0
    for TAG in english chinese-simplified chinese-traditional french italian german spanish; do
        make_save "$WORK/lang-$TAG" "languageSetting=$code"; DATA=$WORK/lang-$TAG
        read -r sx sy < <(pt 0.5 1 -194 -442)
        shot start 300 ""
        shot settings 400 "6 tap $sx $sy"
        code=$((code + 1))
    done
}
if [ -n "$ALL_SHAPES" ]; then languages & jobs+=($!); fi
for job in "${jobs[@]}"; do wait "$job"; done

python3 - "$OUT" <<'PY'
import html, os, sys
out = sys.argv[1]
names = sorted(n for n in os.listdir(out) if n.endswith(".png"))
cells = "\n".join(f'<figure><a href="{html.escape(n)}"><img src="{html.escape(n)}" loading="lazy"></a>'
                  f'<figcaption>{html.escape(n[:-4])}</figcaption></figure>' for n in names)
open(os.path.join(out, "index.html"), "w").write(f"""<!doctype html>
<meta charset="utf-8"><title>Zapkin screens</title>
<style>body{{font-family:sans-serif;background:#222;color:#eee}}figure{{display:inline-block;margin:8px;text-align:center}}
img{{height:320px;border:1px solid #555}}</style>
<h1>Zapkin screens ({len(names)})</h1>
{cells}
""")
PY
