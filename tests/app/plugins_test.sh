#!/usr/bin/env bash
# SDL, the picture and the sound libraries are loaded only when they are first needed: a headless
# play loads none of them, a window loads all; a binary away from its picture and sound plug-ins, or
# beside a damaged one, plays on with plain shapes and no sound, and the log says so once for each;
# without its window plug-in it says so and plays on without drawing.
#   plugins_test.sh CHAINFALL RESOURCES      (under xvfb-run)
set -euo pipefail
app=$1 resources=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "plugins_test: $*" >&2
  exit 1
}
# The libraries the dynamic loader opened during a run (its LD_DEBUG=files lines).
opened() { grep -oE 'file=[^ ]*(librsvg-2|libSDL2|chainfall-svg|chainfall-sound|chainfall-desktop)[^ ]*' "$1" | sed 's/^file=//' | sort -u | tr '\n' ' '; }

if readelf -d "$app" | grep -E 'NEEDED.*(librsvg|SDL2)'; then fail "chainfall loads them at start"; fi

LD_DEBUG=files "$app" --headless --demo --data-dir "$work/demo" >"$work/demo.log" 2>&1 || { cat "$work/demo.log" >&2; fail "the demo failed"; }
grep -q "complete, dominos 5/5" "$work/demo.log" || fail "the demo did not win"
[ -z "$(opened "$work/demo.log")" ] || fail "the headless demo opened $(opened "$work/demo.log")"

export SDL_AUDIODRIVER=dummy
LD_DEBUG=files "$app" --seconds 0.5 --data-dir "$work/window" --screenshot "$work/window.png" >"$work/window.log" 2>&1 ||
  { grep -v '^ *[0-9]*:' "$work/window.log" >&2; fail "the window run failed"; }
for library in chainfall-desktop.so libSDL2-2.0 libSDL2_ttf chainfall-svg.so librsvg-2.so chainfall-sound.so libSDL2_mixer; do
  grep -q "file=[^ ]*$library" "$work/window.log" || fail "the window run did not open $library: $(opened "$work/window.log")"
done
grep -E "no vector pictures|no sound" "$work/window.log" && fail "the window run went without"

mkdir -p "$work/away/bin" "$work/away/lib/chainfall"
cp "$app" "$work/away/bin/chainfall"
cp "$(dirname "$(grep -oE 'file=[^ ]*chainfall-desktop.so' "$work/window.log" | head -1 | sed 's/^file=//')")/chainfall-desktop.so" \
  "$work/away/lib/chainfall/"
echo "not a shared library" >"$work/away/lib/chainfall/chainfall-svg.so"
"$work/away/bin/chainfall" --resources "$resources" --seconds 0.5 --data-dir "$work/away/data" \
  --screenshot "$work/away.png" >"$work/away.log" 2>&1 || { cat "$work/away.log" >&2; fail "the run away from its plug-ins failed"; }
[ -s "$work/away.png" ] || fail "the run away from its plug-ins drew nothing"
[ "$(grep -c "renderer: no vector pictures" "$work/away.log")" = 1 ] || { cat "$work/away.log" >&2; fail "not one line for the damaged picture plug-in"; }
grep -q "renderer: no vector pictures.*$work/away/lib/chainfall/chainfall-svg.so cannot be loaded" "$work/away.log" ||
  fail "the line does not name the damaged plug-in: $(grep "no vector" "$work/away.log")"
[ "$(grep -c "audio: no sound at all (chainfall-sound.so is not in $work/away/lib/chainfall)" "$work/away.log")" = 1 ] ||
  { cat "$work/away.log" >&2; fail "not one line for the missing sound plug-in"; }
rm "$work/away/lib/chainfall/chainfall-desktop.so"
"$work/away/bin/chainfall" --resources "$resources" --seconds 0.5 --data-dir "$work/away/bare" >"$work/bare.log" 2>&1 ||
  { cat "$work/bare.log" >&2; fail "the run without its window plug-in failed"; }
[ "$(grep -c "window: no video: chainfall-desktop.so is not in $work/away/lib/chainfall" "$work/bare.log")" = 1 ] ||
  { cat "$work/bare.log" >&2; fail "not one line for the missing window plug-in"; }
grep -q "running without drawing" "$work/bare.log" || fail "the run without its window plug-in did not say it draws nothing"
echo "plugins_test: a headless play opened none; a window opened all; without them the game played on"
