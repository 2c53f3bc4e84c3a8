#!/usr/bin/env bash
# Shared set-up for ./play and ./test: install missing Debian packages, configure and build.
# Sourced, not run: the caller sets PRESET (normal by default).
set -euo pipefail

PACKAGES=(
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libfreetype-dev libepoxy-dev libglm-dev
  libbullet-dev nlohmann-json3-dev libssl-dev libstb-dev libpng-dev xvfb xauth libgl1-mesa-dri
  fonts-dejavu-core libcairo2-dev libgtest-dev libbenchmark-dev pkg-config cmake g++ ninja-build openssl
  librsvg2-dev fonts-league-spartan
  librsvg2-bin desktop-file-utils appstream dpkg-dev
)

say() { printf '==> %s\n' "$*"; }

install_missing_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    say "Debian packages: all present"
    return
  fi
  say "Installing Debian packages: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  # Only refresh the package lists when the install cannot go ahead without it.
  if ! $sudo apt-get install -y --no-install-recommends "${missing[@]}"; then
    say "Refreshing the package lists"
    $sudo apt-get update
    $sudo apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

configure_and_build() {
  local preset="${PRESET:-normal}"
  local extra=()
  [ "${CI:-}" = "true" ] && extra+=("-DCHAINFALL_WERROR=ON")
  if [ ! -f "build/$preset/build.ninja" ] || [ ${#extra[@]} -gt 0 ]; then
    say "Configuring ($preset)"
    cmake --preset "$preset" "${extra[@]}" >/dev/null
  fi
  say "Building ($preset)"
  # Progress lines are trimmed; with pipefail the build's own status decides.
  if ! cmake --build --preset "$preset" -- -j"$(nproc)" 2>&1 | { grep -v -E '^\[[0-9]+/[0-9]+\] ' || true; }; then
    say "Build failed"
    exit 1
  fi
}
