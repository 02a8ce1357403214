#!/usr/bin/env bash
# Instructions per headless autoplay frame, the bot's share apart from the game's own. The game runs twice
# under callgrind, a short and a long run of the same seed, so start-up and the first scene cancel out; the
# bot's share is what AutoPlay::Update costs, everything else is the game's.
# Usage: bench/run/instructions.sh [build dir, default build/bench]; SHORT_FRAMES, LONG_FRAMES and SEED
# override 3000, 13000 and 1.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/bench}
short=${SHORT_FRAMES:-3000}
long=${LONG_FRAMES:-13000}
seed=${SEED:-1}
game="$build/app/zapkin"
[ -x "$game" ] || { echo "instructions: no $game; build the bench preset first" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "instructions: needs valgrind (tools/setup.sh installs it)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for frames in "$short" "$long"; do
  valgrind --tool=callgrind --callgrind-out-file="$work/$frames.out" "$game" --headless --autoplay \
    --frames "$frames" --seed "$seed" --data-dir "$work/data-$frames" --quiet >"$work/$frames.log" 2>&1 &
done
wait

# awk reads to the end: leaving early would break the pipe under pipefail.
total() { callgrind_annotate "$1" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'; }
bot() { callgrind_annotate --inclusive=yes "$1" | awk '/zk::AutoPlay::Update\(\)/ && !seen { gsub(",", "", $1); print $1; seen = 1 }'; }

frames=$((long - short))
all=$(( ($(total "$work/$long.out") - $(total "$work/$short.out")) / frames ))
bots=$(( ($(bot "$work/$long.out") - $(bot "$work/$short.out")) / frames ))
echo "instructions per headless autoplay frame (seed $seed, frames $short to $long):"
echo "  total $all"
echo "  game  $((all - bots))"
echo "  bot   $bots"
