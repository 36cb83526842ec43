# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (posix threads model), running the
# results under Wine. The libraries come from scripts/windeps.sh: its prefix is searched first
# (BRIMVALE_WINDEPS, default the "current" link of the script's cache).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(BRIMVALE_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${BRIMVALE_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BRIMVALE_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${BRIMVALE_MINGW}-windres)
set(CMAKE_AR ${BRIMVALE_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${BRIMVALE_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT BRIMVALE_WINDEPS)
  if(DEFINED ENV{BRIMVALE_WINDEPS})
    set(BRIMVALE_WINDEPS $ENV{BRIMVALE_WINDEPS})
  elseif(DEFINED ENV{BRIMVALE_WINDEPS_CACHE})
    set(BRIMVALE_WINDEPS $ENV{BRIMVALE_WINDEPS_CACHE}/current)
  else()
    set(BRIMVALE_WINDEPS /var/cache/brimvale-windeps/current)
  endif()
endif()
set(BRIMVALE_WINDEPS ${BRIMVALE_WINDEPS} CACHE PATH "Prefix of the cross-built Windows libraries")
# try_compile projects see the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BRIMVALE_WINDEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${BRIMVALE_MINGW} ${BRIMVALE_WINDEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config answers for the Windows prefix only, never for the host's libraries.
set(ENV{PKG_CONFIG_LIBDIR} ${BRIMVALE_WINDEPS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
