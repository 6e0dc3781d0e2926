# Cross build for 64-bit ARM Linux (arm64) with Debian's cross compiler (g++-aarch64-linux-gnu) and the
# arm64 libraries installed beside the native ones (multiarch: /usr/lib/aarch64-linux-gnu, with the
# shared headers in /usr/include). Programs of the build (the sound synthesiser, the atlas packer, the
# tests) run under qemu-user. `scripts/install-deps.sh --arm64` installs all of it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# The arm64 packages' .pc files only: never the build machine's.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
# Multiarch keeps the arm64 libraries under the normal root, so the root is '/', with the library
# architecture picking the arm64 folders; programs (rsvg-convert, python3) are the build machine's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
find_program(NIGHTFIELD_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64 REQUIRED)
# The arm64 loader and libraries are installed at their usual places (libc6:arm64), so '-L /' finds them.
set(CMAKE_CROSSCOMPILING_EMULATOR "${NIGHTFIELD_QEMU_AARCH64};-L;/")
