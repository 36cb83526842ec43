#!/usr/bin/env bash
# The Windows build's tools and libraries: installs the MinGW-w64 cross compiler and Wine when
# missing, then cross-builds freeglut, libogg, libvorbis, SDL2 and GLEW (static, 64-bit Windows)
# from their Debian source packages, plus stb_image and GoogleTest from the installed Debian
# sources, into a cache outside the source tree. The cache folder is named after the versions
# of everything that went into it and is reused while they stay the same;
# /var/cache/brimvale-windeps/current points at the one in use (the toolchain file's default).
# Prints that folder on its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

cache_root=${BRIMVALE_WINDEPS_CACHE:-/var/cache/brimvale-windeps}
jobs=${WINDEPS_JOBS:-$(nproc)}
host=x86_64-w64-mingw32
# Raise when the way the libraries are built changes, so old caches are not reused.
recipe=3

packages=(
  g++-mingw-w64-x86-64 wine wine64 dpkg-dev cmake make pkg-config
  libstb-dev googletest xvfb xauth xdotool x11-apps python3
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# apt-get source needs the source indexes: a deb-src entry of our own, in its own file.
src_list=/etc/apt/sources.list.d/brimvale-windeps-src.sources
need_update=0
if [ ! -f "$src_list" ]; then
  cat >"$src_list" <<'EOF'
# Added by Brimvale's scripts/windeps.sh: Debian source packages of the Windows build's libraries.
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  need_update=1
fi
sources=(freeglut libogg libvorbis libsdl2 glew)
source_version() {
  apt-cache showsrc --only-source "$1" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -n 1
}
[ -n "$(source_version freeglut)" ] || need_update=1
export DEBIAN_FRONTEND=noninteractive
if ((${#missing[@]})) || ((need_update)); then
  apt-get update -qq
fi
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

versions=()
for s in "${sources[@]}"; do
  v=$(source_version "$s")
  [ -n "$v" ] || { echo "windeps: no Debian source package $s" >&2; exit 1; }
  versions+=("$s=$v")
done
versions+=("gcc=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64)"
           "stb=$(dpkg-query -W -f='${Version}' libstb-dev)"
           "googletest=$(dpkg-query -W -f='${Version}' googletest)"
           "recipe=$recipe")
key=$(printf '%s\n' "${versions[@]}" | sha256sum | cut -c1-16)
prefix=$cache_root/$key

mkdir -p "$cache_root"
exec 9>"$cache_root/.lock"
flock 9  # one build at a time; a second caller waits and then finds the cache filled

if [ ! -f "$prefix/versions.txt" ]; then
  echo "=== cross-building the Windows libraries into $prefix"
  start=$SECONDS
  work=$(mktemp -d "$cache_root/build.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  stage=$work/prefix
  mkdir -p "$stage"
  toolchain=(-DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64.cmake" -DBRIMVALE_WINDEPS="$stage"
             -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage"
             -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF -Wno-dev)
  # Debian's downloader runs as _apt: let it write where the sources go.
  mkdir -p "$work/src" && chown _apt "$work/src" 2>/dev/null || true
  (cd "$work/src" && apt-get source -qq "${sources[@]}" >/dev/null 2>&1) ||
    (cd "$work/src" && apt-get source -q "${sources[@]}")
  srcdir() { find "$work/src" -maxdepth 1 -type d -name "$1-*" | head -n 1; }
  cmake_lib() {  # source folder, build name, extra options...
    local source=$1 name=$2 begun=$SECONDS
    shift 2
    cmake -S "$source" -B "$work/build-$name" "${toolchain[@]}" "$@" >"$work/$name.log" 2>&1 ||
      { tail -n 40 "$work/$name.log"; exit 1; }
    cmake --build "$work/build-$name" -j"$jobs" >>"$work/$name.log" 2>&1 ||
      { tail -n 40 "$work/$name.log"; exit 1; }
    cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 ||
      { tail -n 40 "$work/$name.log"; exit 1; }
    echo "--- $name: $((SECONDS - begun)) s"
  }

  # Three chains that share nothing until the end run side by side: most of the time goes into
  # configure checks, one process at a time, so they overlap well even on two cores.
  chain_ogg() {
    cmake_lib "$(srcdir libogg)" ogg -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
    cmake_lib "$(srcdir libvorbis)" vorbis -DBUILD_TESTING=OFF -DOGG_ROOT="$stage"
  }
  chain_sdl() {
    # SDL only plays audio here: the other subsystems stay out. Its dynamic API (a table that lets
    # a newer SDL library be swapped in) names functions of the video subsystem, and it serves no
    # purpose in a library linked statically into ours: it goes, the one way SDL allows.
    local sdl
    sdl=$(srcdir libsdl2)
    sed -i 's/^#define SDL_DYNAMIC_API 1$/#define SDL_DYNAMIC_API 0/' "$sdl/src/dynapi/SDL_dynapi.h"
    grep -q '^#define SDL_DYNAMIC_API 0$' "$sdl/src/dynapi/SDL_dynapi.h"
    cmake_lib "$sdl" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
      -DSDL2_DISABLE_SDL2MAIN=ON -DSDL2_DISABLE_UNINSTALL=ON -DSDL_CCACHE=OFF \
      -DSDL_VIDEO=OFF -DSDL_RENDER=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF \
      -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_FILESYSTEM=OFF \
      -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF -DSDL_VULKAN=OFF -DSDL_RENDER_D3D=OFF
  }
  chain_rest() {
    cmake_lib "$(srcdir freeglut)" freeglut -DFREEGLUT_BUILD_SHARED_LIBS=OFF \
      -DFREEGLUT_BUILD_STATIC_LIBS=ON -DFREEGLUT_BUILD_DEMOS=OFF -DFREEGLUT_PRINT_WARNINGS=OFF
    local begun=$SECONDS

    # GLEW's loader is one C file; its own makefile would also build the utilities.
    local glew
    glew=$(srcdir glew)
    mkdir -p "$work/build-glew" "$stage/include/GL" "$stage/lib/pkgconfig"
    $host-gcc-posix -O2 -DGLEW_STATIC -DGLEW_NO_GLU -I"$glew/include" -c "$glew/src/glew.c" \
      -o "$work/build-glew/glew.o"
    $host-gcc-ar-posix rcs "$stage/lib/libglew32.a" "$work/build-glew/glew.o"
    cp "$glew/include/GL/glew.h" "$glew/include/GL/wglew.h" "$stage/include/GL/"
    {
      echo "prefix=$stage"
      echo "Name: glew"
      echo "Description: GLEW, static, for 64-bit Windows"
      echo "Version: ${glew##*-}"
      echo "Cflags: -I\${prefix}/include -DGLEW_STATIC -DGLEW_NO_GLU"
      echo "Libs: -L\${prefix}/lib -lglew32 -lopengl32"
    } >"$stage/lib/pkgconfig/glew.pc"

    # stb_image is a header: its implementation goes into a small library of its own.
    mkdir -p "$stage/include/stb" "$work/build-stb"
    cp /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h "$stage/include/stb/"
    printf '#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n' >"$work/build-stb/stb.c"
    printf '#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n' >>"$work/build-stb/stb.c"
    $host-gcc-posix -O2 -I"$stage/include/stb" -c "$work/build-stb/stb.c" -o "$work/build-stb/stb.o"
    $host-gcc-ar-posix rcs "$stage/lib/libstb.a" "$work/build-stb/stb.o"

    # GoogleTest for the tests that run under Wine: its two library sources, no configure step.
    local gtest=/usr/src/googletest/googletest
    mkdir -p "$work/build-gtest"
    $host-g++-posix -O0 -std=c++17 -I"$gtest/include" -I"$gtest" -c "$gtest/src/gtest-all.cc" \
      -o "$work/build-gtest/gtest-all.o"
    $host-g++-posix -O0 -std=c++17 -I"$gtest/include" -c "$gtest/src/gtest_main.cc" \
      -o "$work/build-gtest/gtest_main.o"
    $host-gcc-ar-posix rcs "$stage/lib/libgtest.a" "$work/build-gtest/gtest-all.o"
    $host-gcc-ar-posix rcs "$stage/lib/libgtest_main.a" "$work/build-gtest/gtest_main.o"
    cp -r "$gtest/include/gtest" "$stage/include/"
    echo "--- glew, stb, googletest: $((SECONDS - begun)) s"
  }
  pids=()
  chain_ogg & pids+=($!)
  chain_sdl & pids+=($!)
  chain_rest & pids+=($!)
  for pid in "${pids[@]}"; do wait "$pid"; done

  # The libraries' own .pc files name the staging folder: point them at the final one.
  grep -rlF "$stage" "$stage" --include='*.pc' --include='*.cmake' | while read -r f; do
    sed -i "s|$stage|$prefix|g" "$f"
  done
  printf '%s\n' "${versions[@]}" >"$stage/versions.txt"
  rm -rf "$prefix"
  mv "$stage" "$prefix"
  echo "=== Windows libraries built in $((SECONDS - start)) s"
fi

ln -sfn "$key" "$cache_root/current"
# Older caches of other versions are no longer needed.
find "$cache_root" -mindepth 1 -maxdepth 1 -type d ! -name "$key" -exec rm -rf {} +
echo "$prefix"
