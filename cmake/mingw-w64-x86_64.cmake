# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 toolchain (posix threads, so
# std::thread works). The libraries are looked up only in the toolchain's own folder and in
# the prefix of libraries built for Windows (FANGORAMA_WIN_PREFIX, from the cache or the
# environment), never in the host's /usr.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(FANGORAMA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${FANGORAMA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FANGORAMA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${FANGORAMA_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${FANGORAMA_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${FANGORAMA_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT FANGORAMA_WIN_PREFIX AND DEFINED ENV{FANGORAMA_WIN_PREFIX})
  set(FANGORAMA_WIN_PREFIX $ENV{FANGORAMA_WIN_PREFIX})
endif()
# try_compile projects see the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES FANGORAMA_WIN_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${FANGORAMA_MINGW_TRIPLE} ${FANGORAMA_WIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads only the Windows prefix's .pc files.
if(FANGORAMA_WIN_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} ${FANGORAMA_WIN_PREFIX}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()
