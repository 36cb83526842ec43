#!/usr/bin/env bash
# The Windows build's tools and libraries: installs the MinGW-w64 cross compiler and Wine when
# missing, then cross-builds freeglut, libogg, libvorbis, SDL2 (audio only) and GLEW (static,
# 64-bit Windows) from their Debian source packages, plus stb_image and GoogleTest from the
# installed Debian sources, into a cache outside the source tree. The cache folder is named after
# the versions of everything that went into it and is reused while they stay the same;
# <cache>/current points at the one in use (the toolchain file's default). Prints that folder on
# its last line.
#
# Cache: BRIMVALE_WINDEPS_CACHE (default /var/cache/brimvale-windeps). Jobs: WINDEPS_JOBS
# (default: every core).
#
# Only what demo.exe, bass.dll and their tests use is compiled, and without the libraries' own
# configure steps: those spend minutes probing a cross compiler one check at a time. The results
# that matter are fixed here instead (scripts/windeps/SDL_config.h for SDL, a few lines for the
# others), and every source file of every library goes into one parallel make.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

cache_root=${BRIMVALE_WINDEPS_CACHE:-/var/cache/brimvale-windeps}
jobs=${WINDEPS_JOBS:-$(nproc)}
host=x86_64-w64-mingw32
# Raise when the way the libraries are built changes, so old caches are not reused.
recipe=4

begun=$SECONDS
stage_start=$SECONDS
stage_done() {  # prints how long the step since the last call took
  echo "--- $1: $((SECONDS - stage_start)) s"
  stage_start=$SECONDS
}

# Only the posix-threads compiler (std::thread needs it); the metapackage would add the win32 one.
packages=(
  g++-mingw-w64-x86-64-posix wine wine64 dpkg-dev cmake make
  libstb-dev googletest xvfb xauth xdotool x11-apps python3
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
export DEBIAN_FRONTEND=noninteractive

# apt-get source needs the source indexes: a deb-src entry of our own, in its own file, whose
# indexes alone are fetched (the binary ones are the package set-up's business).
src_list=/etc/apt/sources.list.d/brimvale-windeps-src.sources
if [ ! -f "$src_list" ]; then
  cat >"$src_list" <<'EOF'
# Added by Brimvale's scripts/windeps.sh: Debian source packages of the Windows build's libraries.
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
fi
sources=(freeglut libogg libvorbis libsdl2 glew)
source_version() {
  apt-cache showsrc --only-source "$1" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -n 1
}
if [ -z "$(source_version freeglut)" ]; then
  apt-get update -qq -o Dir::Etc::SourceList="$src_list" -o Dir::Etc::SourceParts=/nonexistent \
    -o APT::Get::List-Cleanup=0
fi
stage_done "source indexes"

install_missing() {
  ((${#missing[@]})) || return 0
  echo "installing: ${missing[*]}"
  # The package set-up has just fetched the binary indexes; fetch them again only when they fail.
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null ||
    { apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; }
}

versions=()
for s in "${sources[@]}"; do
  v=$(source_version "$s")
  [ -n "$v" ] || { echo "windeps: no Debian source package $s" >&2; exit 1; }
  versions+=("$s=$v")
done
# The compiler and the other inputs count once they are installed (below).
pending_key() {
  printf '%s\n' "${versions[@]}" \
    "gcc=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix 2>/dev/null)" \
    "stb=$(dpkg-query -W -f='${Version}' libstb-dev 2>/dev/null)" \
    "googletest=$(dpkg-query -W -f='${Version}' googletest 2>/dev/null)" \
    "sdlconfig=$(sha256sum "$repo/scripts/windeps/SDL_config.h" | cut -c1-16)" \
    "recipe=$recipe"
}

mkdir -p "$cache_root"
exec 9>"$cache_root/.lock"
flock 9  # one build at a time; a second caller waits and then finds the cache filled

work=
if ((${#missing[@]})); then
  # The packages and the sources download side by side: apt-get source only writes into its
  # folder, while the install holds the package system.
  work=$(mktemp -d "$cache_root/build.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/src" && chown _apt "$work/src" 2>/dev/null || true
  (cd "$work/src" && apt-get source -qq --download-only "${sources[@]}" >"$work/source.log" 2>&1) &
  download=$!
  install_missing
  stage_done "packages (${#missing[@]} missing)"
  wait "$download" || { cat "$work/source.log"; exit 1; }
  stage_done "sources (waited for after the packages)"
fi
mapfile -t inputs < <(pending_key)
key=$(printf '%s\n' "${inputs[@]}" | sha256sum | cut -c1-16)
prefix=$cache_root/$key

if [ ! -f "$prefix/versions.txt" ]; then
  echo "=== cross-building the Windows libraries into $prefix"
  if [ -z "$work" ]; then
    work=$(mktemp -d "$cache_root/build.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    # Debian's downloader runs as _apt: let it write where the sources go.
    mkdir -p "$work/src" && chown _apt "$work/src" 2>/dev/null || true
    (cd "$work/src" && apt-get source -qq --download-only "${sources[@]}" >"$work/source.log" 2>&1) ||
      { cat "$work/source.log"; exit 1; }
    stage_done "sources downloaded"
  fi
  # Unpacked (with Debian's patches) side by side.
  pids=()
  for dsc in "$work"/src/*.dsc; do
    (cd "$work/src" && dpkg-source -q -x "$dsc" >/dev/null 2>&1) &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid"; done
  stage_done "sources unpacked"

  srcdir() { find "$work/src" -maxdepth 1 -type d -name "$1-*" | head -n 1; }
  ogg=$(srcdir libogg)
  vorbis=$(srcdir libvorbis)
  sdl=$(srcdir libsdl2)
  freeglut=$(srcdir freeglut)
  glew=$(srcdir glew)
  gtest=/usr/src/googletest/googletest
  stage=$work/prefix
  inc=$stage/include
  mkdir -p "$inc"/{ogg,vorbis,SDL2,GL,stb} "$stage/lib" "$work/freeglut-config"

  # ---- headers, and the settings the libraries' configure steps would have found ----
  cp "$ogg"/include/ogg/{ogg.h,os_types.h} "$inc/ogg/"
  cat >"$inc/ogg/config_types.h" <<'EOF'
#ifndef __CONFIG_TYPES_H__
#define __CONFIG_TYPES_H__
#include <inttypes.h>
#include <stdint.h>
#include <sys/types.h>
typedef int16_t ogg_int16_t;
typedef uint16_t ogg_uint16_t;
typedef int32_t ogg_int32_t;
typedef uint32_t ogg_uint32_t;
typedef int64_t ogg_int64_t;
typedef uint64_t ogg_uint64_t;
#endif
EOF
  cp "$vorbis"/include/vorbis/*.h "$inc/vorbis/"
  # SDL's headers with our configuration in place of the source tree's per-system chooser.
  find "$sdl/include" -maxdepth 1 -name 'SDL*.h' ! -name 'SDL_config*' ! -name 'SDL_test*' \
    -exec cp {} "$inc/SDL2/" \;
  cp "$sdl"/include/{begin_code.h,close_code.h} "$inc/SDL2/"
  cp "$repo/scripts/windeps/SDL_config.h" "$inc/SDL2/"
  # SDL's dynamic API (a table that lets a newer SDL library be swapped in) serves no purpose in
  # a library linked statically into ours: it goes, the one way SDL allows.
  sed -i 's/^#define SDL_DYNAMIC_API 1$/#define SDL_DYNAMIC_API 0/' "$sdl/src/dynapi/SDL_dynapi.h"
  grep -q '^#define SDL_DYNAMIC_API 0$' "$sdl/src/dynapi/SDL_dynapi.h"
  cp "$freeglut"/include/GL/*.h "$inc/GL/"
  cat >"$work/freeglut-config/config.h" <<'EOF'
#define HAVE_SYS_TYPES_H
#define HAVE_UNISTD_H
#define HAVE_SYS_TIME_H
#define HAVE_STDBOOL_H
#define HAVE_SYS_PARAM_H
#define HAVE_FCNTL_H
#define HAVE_GETTIMEOFDAY
#define NEED_XPARSEGEOMETRY_IMPL
#define HAVE_STDINT_H
#define HAVE_INTTYPES_H
#define FREEGLUT_PRINT_ERRORS
EOF
  cp "$glew"/include/GL/{glew.h,wglew.h} "$inc/GL/"
  cp /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h "$inc/stb/"
  cp -r "$gtest/include/gtest" "$inc/"
  printf '#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n' >"$work/stb.c"
  printf '#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n' >>"$work/stb.c"

  # ---- one makefile: each library's objects and archive ----
  mk=$work/Makefile
  libs=()
  # library NAME FLAGS... -- SOURCES...: lib/libNAME.a from the sources, compiled with FLAGS.
  library() {
    local name=$1 flags=() objects=() source object compiler
    shift
    while [ "$1" != "--" ]; do flags+=("$1"); shift; done
    shift
    for source in "$@"; do
      [ -f "$source" ] || { echo "windeps: $name: no source $source" >&2; exit 1; }
      object=$work/obj/$name/$(basename "${source%.*}").o
      compiler='$(CC)'
      [[ "$source" == *.cc ]] && compiler='$(CXX)'
      printf '%s: %s\n\t@mkdir -p $(@D) && %s %s -c $< -o $@\n' \
        "$object" "$source" "$compiler" "${flags[*]}" >>"$mk"
      objects+=("$object")
    done
    printf '%s: %s\n\t$(AR) rcs $@ $^\n' "$stage/lib/lib$name.a" "${objects[*]}" >>"$mk"
    libs+=("$stage/lib/lib$name.a")
  }
  {
    echo "CC = $host-gcc-posix"
    echo "CXX = $host-g++-posix"
    echo "AR = $host-gcc-ar-posix"
  } >"$mk"
  # The two largest single files first, so that they do not finish last alone.
  library gtest -O0 -std=c++17 -I"$gtest/include" -I"$gtest" -- "$gtest/src/gtest-all.cc"
  library glew32 -O2 -DGLEW_STATIC -DGLEW_NO_GLU -I"$glew/include" -- "$glew/src/glew.c"
  library gtest_main -O0 -std=c++17 -I"$gtest/include" -- "$gtest/src/gtest_main.cc"
  library stb -O2 -I"$inc/stb" -- "$work/stb.c"
  library ogg -O2 -DNDEBUG -I"$inc" -- "$ogg"/src/{bitwise,framing}.c
  library vorbis -O2 -DNDEBUG -I"$inc" -I"$vorbis/lib" -- \
    "$vorbis"/lib/{analysis,bitrate,block,codebook,envelope,floor0,floor1,info,lookup,lpc,lsp}.c \
    "$vorbis"/lib/{mapping0,mdct,psy,registry,res0,sharedbook,smallft,synthesis,window}.c
  library vorbisfile -O2 -DNDEBUG -I"$inc" -- "$vorbis/lib/vorbisfile.c"
  library freeglut_static -O2 -DNDEBUG -DFREEGLUT_STATIC -DHAVE_CONFIG_H -DWINVER=0x0601 \
    -D_WIN32_WINNT=0x0601 -D_CRT_SECURE_NO_WARNINGS -I"$work/freeglut-config" -I"$freeglut/src" \
    -I"$freeglut/include" -- "$freeglut"/src/fg_*.c "$freeglut"/src/mswin/*.c \
    "$freeglut/src/util/xparsegeometry_repl.c"
  # SDL's audio and what it reaches: the files the linker takes into bass.dll and no others
  # (the disabled subsystems' entry points are stubs in these). A new SDL call that the link
  # reports missing names the file to add here.
  sdl_sources=()
  for file in SDL SDL_assert SDL_dataqueue SDL_error SDL_hints SDL_list SDL_log SDL_utils \
    atomic/SDL_atomic atomic/SDL_spinlock audio/SDL_audio audio/SDL_audiocvt audio/SDL_audiotypecvt \
    audio/SDL_mixer audio/directsound/SDL_directsound audio/disk/SDL_diskaudio \
    audio/dummy/SDL_dummyaudio audio/wasapi/SDL_wasapi audio/wasapi/SDL_wasapi_win32 \
    audio/winmm/SDL_winmm core/windows/SDL_immdevice core/windows/SDL_windows cpuinfo/SDL_cpuinfo \
    events/SDL_displayevents events/SDL_events events/SDL_gesture events/SDL_keyboard \
    events/SDL_mouse events/SDL_quit events/SDL_touch events/SDL_windowevents file/SDL_rwops \
    loadso/windows/SDL_sysloadso render/SDL_render render/SDL_yuv_sw stdlib/SDL_getenv \
    stdlib/SDL_iconv stdlib/SDL_malloc stdlib/SDL_qsort stdlib/SDL_stdlib stdlib/SDL_string \
    thread/SDL_thread thread/windows/SDL_sysmutex thread/windows/SDL_syssem \
    thread/windows/SDL_systhread thread/windows/SDL_systls timer/SDL_timer \
    timer/windows/SDL_systimer video/SDL_RLEaccel video/SDL_blit video/SDL_blit_0 video/SDL_blit_1 \
    video/SDL_blit_A video/SDL_blit_N video/SDL_blit_auto video/SDL_blit_copy video/SDL_blit_slow \
    video/SDL_bmp video/SDL_fillrect video/SDL_pixels video/SDL_rect video/SDL_stretch \
    video/SDL_surface video/SDL_video video/SDL_yuv video/dummy/SDL_nullevents \
    video/dummy/SDL_nullframebuffer video/dummy/SDL_nullvideo video/yuv2rgb/yuv_rgb; do
    sdl_sources+=("$sdl/src/$file.c")
  done
  library SDL2 -O2 -DNDEBUG -DSDL_STATIC_LIB -DUSING_GENERATED_CONFIG_H -fno-strict-aliasing \
    -fvisibility=hidden -mmmx -msse -msse2 -msse3 -I"$inc/SDL2" -idirafter "$sdl/src/video/khronos" \
    -- "${sdl_sources[@]}"
  printf 'all: %s\n.DEFAULT_GOAL := all\n' "${libs[*]}" >>"$mk"
  make -f "$mk" -j"$jobs" -s >"$work/make.log" 2>&1 || { grep -v warning "$work/make.log" | tail -n 40; exit 1; }
  stage_done "libraries compiled ($jobs jobs)"

  printf '%s\n' "${inputs[@]}" >"$stage/versions.txt"
  rm -rf "$prefix"
  mv "$stage" "$prefix"
fi

ln -sfn "$key" "$cache_root/current"
# Older caches of other versions are no longer needed.
find "$cache_root" -mindepth 1 -maxdepth 1 -type d ! -name "$key" -exec rm -rf {} +
echo "=== Windows libraries ready in $((SECONDS - begun)) s"
echo "$prefix"
