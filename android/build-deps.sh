#!/usr/bin/env bash
# Builds, for each Android ABI, the libraries the game takes from Debian on the desktop, from Debian's
# own source packages, with the NDK's toolchain, into android/deps/<abi> (what app/jni/CMakeLists.txt
# reads). Needs: ANDROID_NDK_HOME (NDK r26), cmake, ninja, meson, pkg-config, and `deb-src` lines in the
# apt sources (apt-get source fetches the code; nothing else is downloaded).
# Usage: android/build-deps.sh [ABI...]   (default: arm64-v8a x86_64)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
: "${ANDROID_NDK_HOME:?set ANDROID_NDK_HOME to the NDK (r26)}"
api=21
abis=("$@")
[ ${#abis[@]} -eq 0 ] && abis=(arm64-v8a x86_64)
src="$here/third_party"
mkdir -p "$src"

# Debian source packages, unpacked once: name in Debian -> folder here.
fetch() {
  local pkg="$1" dir="$2"
  [ -d "$src/$dir" ] && return
  (cd "$src" && apt-get source --download-only "$pkg" >/dev/null && dpkg-source -x ./"${pkg}"_*.dsc "$dir" >/dev/null)
}
fetch libsdl2 SDL2
fetch libsdl2-image SDL2_image
fetch libsdl2-ttf SDL2_ttf
fetch openal-soft openal-soft
fetch fmtlib fmt
fetch nlohmann-json3 json
fetch glm glm
fetch freetype freetype
fetch expat expat
fetch fontconfig fontconfig
fetch mbedtls mbedtls
fetch curl curl

toolchain="$ANDROID_NDK_HOME/build/cmake/android.toolchain.cmake"
for abi in "${abis[@]}"; do
  prefix="$here/deps/$abi"
  mkdir -p "$prefix/include/khronos/GL" "$prefix/include/khronos/KHR"
  cp /usr/include/GL/glcorearb.h "$prefix/include/khronos/GL/"
  cp /usr/include/KHR/khrplatform.h "$prefix/include/khronos/KHR/"
  cm() {  # folder, extra cmake arguments...
    local dir="$1"; shift
    cmake -S "$src/$dir" -B "$here/deps/build/$abi/$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DANDROID_ABI="$abi" -DANDROID_PLATFORM="android-$api" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
      -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON "$@" >/dev/null
    cmake --build "$here/deps/build/$abi/$dir" --target install >/dev/null
  }
  cm SDL2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_STATIC_PIC=ON
  cm fmt -DFMT_TEST=OFF -DFMT_DOC=OFF
  cm json -DJSON_BuildTests=OFF
  cm glm -DGLM_TEST_ENABLE=OFF
  cm freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON
  cm expat/expat -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF
  cm SDL2_image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_WEBP=OFF \
     -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_BACKEND_STB=ON
  cm SDL2_ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
  cm openal-soft -DALSOFT_UTILS=OFF -DALSOFT_EXAMPLES=OFF -DALSOFT_BACKEND_OBOE=OFF -DLIBTYPE=STATIC
  cm mbedtls -DENABLE_TESTING=OFF -DENABLE_PROGRAMS=OFF
  cm curl -DCURL_USE_MBEDTLS=ON -DCURL_USE_OPENSSL=OFF -DBUILD_CURL_EXE=OFF -DCURL_DISABLE_LDAP=ON \
     -DUSE_LIBIDN2=OFF -DCURL_USE_LIBPSL=OFF -DCURL_USE_LIBSSH2=OFF -DCURL_ZLIB=ON
  # fontconfig builds with meson: a cross file for this ABI.
  case "$abi" in
    arm64-v8a) triple=aarch64-linux-android cpu=aarch64 ;;
    x86_64) triple=x86_64-linux-android cpu=x86_64 ;;
    *) echo "build-deps: no meson cross file for $abi" >&2; exit 1 ;;
  esac
  bin="$ANDROID_NDK_HOME/toolchains/llvm/prebuilt/linux-x86_64/bin"
  cross="$here/deps/build/$abi/meson-cross.ini"
  cat >"$cross" <<INI
[binaries]
c = '$bin/${triple}${api}-clang'
cpp = '$bin/${triple}${api}-clang++'
ar = '$bin/llvm-ar'
strip = '$bin/llvm-strip'
pkg-config = 'pkg-config'
[properties]
pkg_config_libdir = '$prefix/lib/pkgconfig'
[host_machine]
system = 'android'
cpu_family = '$cpu'
cpu = '$cpu'
endian = 'little'
INI
  meson setup "$here/deps/build/$abi/fontconfig" "$src/fontconfig" --cross-file "$cross" --prefix "$prefix" \
    --default-library static -Ddoc=disabled -Dtests=disabled -Dtools=disabled -Dnls=disabled >/dev/null
  meson install -C "$here/deps/build/$abi/fontconfig" >/dev/null
  echo "build-deps: $abi done in $prefix"
done
