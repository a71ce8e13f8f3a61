# Cross build for 32-bit ARM (ARMv7, hard float) with Debian's multiarch
# packages: g++-arm-linux-gnueabihf, qt6-base-dev:armhf and qemu-user, which
# runs the test programs (char is unsigned and pointers are 32 bits there).
#
#   cmake --preset armhf && cmake --build --preset armhf && ctest --preset armhf
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)

set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)

# Multiarch: the target's libraries and headers live beside the host's, so
# the host root is searched (for armhf paths) and host programs are used.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_FIND_ROOT_PATH / /usr/arm-linux-gnueabihf)
set(CMAKE_PREFIX_PATH /usr/lib/arm-linux-gnueabihf/cmake)

# moc, rcc, lrelease and friends come from the host's Qt.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# CTest runs every test program through the user-mode emulator.
# (No -L: the multiarch loader and libraries sit at their usual places.)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm)

# Qt's translation tools are host programs; their package is the host's.
set(Qt6LinguistTools_DIR /usr/lib/x86_64-linux-gnu/cmake/Qt6LinguistTools CACHE PATH "")
