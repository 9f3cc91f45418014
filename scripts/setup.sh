#!/usr/bin/env bash
# Installs every Debian package the game needs to build, run and test. Idempotent: quiet and
# quick when nothing is missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbullet-dev libsqlite3-dev libglm-dev libepoxy-dev libimgui-dev libstb-dev libpng-dev
  libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-motoya-l-maruberi
  libgl1-mesa-dri libegl1 libgles2 libegl-mesa0
  xvfb xauth
  xdg-utils
  clang-14 libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "setup: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
