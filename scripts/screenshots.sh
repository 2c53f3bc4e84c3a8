#!/usr/bin/env bash
# Refreshes docs/screenshots at 540 x 960: every screen of the game in each of its states, drawn in a
# real window under xvfb-run (chainfall-screenshots), and three moments of a real play (aiming, the
# first strike, the chain falling).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
install_missing_packages
configure_and_build
out=docs/screenshots
mkdir -p "$out"
build=build/${PRESET:-normal}
say "Screens"
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/content/chainfall-screenshots" "$out"
say "A play"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# A play runs headless, so its timing is the game's own frame by frame: a drag from the ball held
# while the picture is taken (the guide line near full strength), then level 1's straight shot:
# the spark of the first strike and the chain falling.
"$build/app/chainfall" --headless --data-dir "$data" --seconds 1 --drag 270,170:420,20@0.4 --at 0.55 \
  --screenshot "$out/aiming.png" >/dev/null
"$build/app/chainfall" --headless --data-dir "$data" --seconds 1 --shot 0,-150 --at 0.52 \
  --screenshot "$out/strike.png" >/dev/null
"$build/app/chainfall" --headless --data-dir "$data" --seconds 2 --shot 0,-150 --at 1.2 \
  --screenshot "$out/flight.png" >/dev/null
say "Pictures in $out: $(ls "$out" | wc -l)"
