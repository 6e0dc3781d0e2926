#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the game need, when any is missing.
# Idempotent: quiet when everything is present. Exits 1 with a message when packages are missing
# and we are not root (so cannot install).
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build make pkg-config
  libsdl2-dev
  libgl1-mesa-dri libegl-mesa0 libglx-mesa0 libgl-dev libegl-dev libgles-dev
  libsdl2-image-dev libsdl2-ttf-dev fonts-wqy-microhei fonts-dejavu-core
  libopenal-dev libstb-dev
  nlohmann-json3-dev libfmt-dev libfontconfig-dev libcurl4-openssl-dev libglm-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  librsvg2-bin
  mono-runtime mono-mcs
  xvfb xauth
  default-jdk-headless
  python3 python3-matplotlib
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: missing packages: ${missing[*]}" >&2
  echo "install-deps: not running as root, cannot install them. Run: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "install-deps: done"
