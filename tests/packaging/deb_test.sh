#!/usr/bin/env bash
# The Debian package as a player gets it: made by CPack from this build, unpacked with dpkg-deb into a
# folder of its own and played from there, in a clean environment, away from the build and source trees.
#   deb_test.sh BUILD_DIR SOURCE_DIR VERSION APP_ID ICON_SIZES(comma-separated)
set -euo pipefail
build=$1 source=$2 version=$3 app_id=$4 sizes=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "deb_test: $*" >&2
  exit 1
}

# Made by CPack, named as Debian names packages.
if ! cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack failed"
fi
deb="$work/out/chainfall_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no package $deb; made: $(ls "$work/out")"

# The libraries the binaries and the plug-ins link, as dpkg-shlibdeps found them, and GL, which
# libepoxy opens at run time.
depends=$(dpkg-deb --field "$deb" Depends)
for package in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libbullet3 libssl3 libepoxy0 libpng16-16 \
  librsvg2-2 libstdc++6 libgl1; do
  grep -q "\b$package" <<<"$depends" || fail "Depends lacks $package: $depends"
done
dpkg-deb --field "$deb" Recommends | grep -q fonts-league-spartan || fail "the display font is not recommended"

# Exactly the shipped files: the two binaries and their plug-ins, every data file unchanged, the
# desktop entry, the metainfo and the icon in each size.
root="$work/root"
dpkg-deb -x "$deb" "$root"
{
  echo usr/bin/chainfall
  echo usr/bin/chainfall-levels
  echo usr/lib/chainfall/chainfall-desktop.so
  echo usr/lib/chainfall/chainfall-svg.so
  echo usr/lib/chainfall/chainfall-sound.so
  (cd "$source/resources" && find . -type f | sed 's|^\./|usr/share/chainfall/|')
  echo "usr/share/applications/$app_id.desktop"
  echo "usr/share/metainfo/$app_id.metainfo.xml"
  for size in ${sizes//,/ }; do echo "usr/share/icons/hicolor/${size}x${size}/apps/chainfall.png"; done
  echo usr/share/icons/hicolor/scalable/apps/chainfall.svg
} | sort >"$work/expected"
(cd "$root" && find . -type f | sed 's|^\./||' | sort) >"$work/packaged"
diff -u "$work/expected" "$work/packaged" >&2 || fail "the package does not hold exactly the shipped files"
(cd "$source/resources" && find . -type f) | while read -r file; do
  cmp -s "$source/resources/$file" "$root/usr/share/chainfall/$file" || fail "$file differs in the package"
done
cmp -s "$source/packaging/$app_id.desktop" "$root/usr/share/applications/$app_id.desktop" || fail "desktop entry differs"
# A PNG starts with its signature and the IHDR chunk: width and height as 4-byte big-endian numbers.
png_size() { od -An -tu1 -N24 "$1" | tr -s ' \n' ' ' | awk '{printf "%d %d", $17*16777216+$18*65536+$19*256+$20, $21*16777216+$22*65536+$23*256+$24}'; }
for size in ${sizes//,/ }; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/chainfall.png"
  [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "the ${size}x${size} icon is no PNG"
  [ "$(png_size "$icon")" = "$size $size" ] || fail "the ${size}x${size} icon is $(png_size "$icon")"
done

# Played from the unpacked binary, in a clean environment and a folder of its own.
cd "$work"
run() { env -i HOME="$work/home" PATH=/usr/bin:/bin "$@"; }
run "$root/usr/bin/chainfall" --version | grep -qx "chainfall $version" || fail "--version"
run "$root/usr/bin/chainfall" --headless --demo >"$work/demo.log" 2>&1 || { cat "$work/demo.log" >&2; fail "the demo failed"; }
grep -q "chainfall: shot .* level 1: complete, dominos 5/5" "$work/demo.log" || { cat "$work/demo.log" >&2; fail "the demo did not win"; }
# A picture drawn by the unpacked binary has its icons: the picture plug-in is found beside it.
run "$root/usr/bin/chainfall" --headless --seconds 0.3 --at 0.1 --screenshot "$work/lobby.png" >"$work/shot.log" 2>&1 ||
  { cat "$work/shot.log" >&2; fail "the screenshot failed"; }
[ -s "$work/lobby.png" ] || fail "no screenshot"
if grep "no vector pictures" "$work/shot.log" >&2; then fail "the installed picture plug-in was not found"; fi
run "$root/usr/bin/chainfall-levels" check 1 >"$work/check.log" 2>&1 || { cat "$work/check.log" >&2; fail "the level check failed"; }
grep -q "level 1: .* 0 faults" "$work/check.log" || fail "the level check found faults: $(cat "$work/check.log")"

# Moved away from its data the binary says so, rather than reading the build's source tree, and
# --resources still names the folder.
mv "$root/usr/share/chainfall" "$root/usr/share/moved"
if run "$root/usr/bin/chainfall" --headless --demo >"$work/moved.log" 2>&1; then fail "played without its data files"; fi
grep -q "data files are not in $root/usr/share/chainfall" "$work/moved.log" || fail "no clear line: $(cat "$work/moved.log")"
run "$root/usr/bin/chainfall" --resources "$root/usr/share/moved" --headless --demo | grep -q "complete, dominos 5/5" ||
  fail "--resources did not find the moved data files"
echo "deb_test: $(basename "$deb") holds $(wc -l <"$work/packaged") files and plays on its own"
