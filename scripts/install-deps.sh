#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the game need, when any is missing.
# Idempotent: quiet when everything is present. Exits 1 with a message when packages are missing
# and we are not root (so cannot install).
# --arm64 (for `make arm64-test`) installs the arm64 cross build instead: Debian's cross compiler,
# qemu-user and the arm64 -dev packages of the build beside the native ones (multiarch; the arm64
# architecture is added to dpkg first). apt keeps a multiarch package at the native one's version, so
# this may upgrade a few native libraries to the archive's current version; it never removes one.
set -euo pipefail

if [ "${1:-}" = "--arm64" ]; then
  ARM64_PACKAGES=(
    g++-aarch64-linux-gnu qemu-user-static pkg-config
    libsdl2-dev:arm64 libsdl2-image-dev:arm64 libsdl2-ttf-dev:arm64 libopenal-dev:arm64 libstb-dev:arm64
    libfontconfig-dev:arm64 libcurl4-openssl-dev:arm64 libfmt-dev:arm64
    libgl-dev:arm64 libegl-dev:arm64 libgles-dev:arm64
    libgtest-dev:arm64 libgmock-dev:arm64
  )
  missing=()
  for p in "${ARM64_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && exit 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps: missing arm64 packages: ${missing[*]}" >&2
    echo "install-deps: not running as root. Run: sudo dpkg --add-architecture arm64 && sudo apt-get update && sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  dpkg --print-foreign-architectures | grep -qx arm64 || dpkg --add-architecture arm64
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  echo "install-deps: done"
  exit 0
fi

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
