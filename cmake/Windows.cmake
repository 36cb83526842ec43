# The Windows build, cross-compiled with MinGW-w64 (toolchain file cmake/mingw-w64.cmake, preset
# `windows`) and run under Wine: demo.exe from the same layers as `demo` with the platform
# folder's Windows forms, our audio library as "bass.dll" beside it (src/platform), and the run
# directory's data made by the rules of a native build. Libraries come from scripts/windeps.sh.

# Everything static: the run directory holds demo.exe and bass.dll and no other library.
add_link_options(-static -static-libgcc -static-libstdc++)

# Every library of scripts/windeps.sh is a static archive with its headers under one prefix.
find_path(WINDEPS_INCLUDE_DIR GL/glew.h REQUIRED)
set(STB_INCLUDE_DIR ${WINDEPS_INCLUDE_DIR}/stb)
function(brimvale_windows_library target name)  # target, archive name, system libraries...
  find_library(${target}_ARCHIVE ${name} REQUIRED)
  add_library(${target} INTERFACE)
  target_include_directories(${target} SYSTEM INTERFACE ${WINDEPS_INCLUDE_DIR})
  target_link_libraries(${target} INTERFACE ${${target}_ARCHIVE} ${ARGN})
endfunction()

# The libraries under the names the layers link on every system.
brimvale_windows_library(brimvale_glew glew32 opengl32)
target_compile_definitions(brimvale_glew INTERFACE GLEW_STATIC GLEW_NO_GLU)
brimvale_windows_library(brimvale_glut freeglut_static opengl32 winmm gdi32)
target_compile_definitions(brimvale_glut INTERFACE FREEGLUT_STATIC)
brimvale_windows_library(brimvale_sdl2 SDL2 user32 gdi32 winmm imm32 ole32 oleaut32 version uuid
                         advapi32 setupapi shell32)
target_include_directories(brimvale_sdl2 SYSTEM INTERFACE ${WINDEPS_INCLUDE_DIR}/SDL2)
brimvale_windows_library(brimvale_ogg ogg)
brimvale_windows_library(brimvale_vorbis vorbis brimvale_ogg)
brimvale_windows_library(brimvale_vorbisfile vorbisfile brimvale_vorbis)
# stb_image's implementation, which Debian's Linux package ships as libstb.
find_library(STB_LIBRARY stb REQUIRED)
add_library(stb STATIC IMPORTED)
set_target_properties(stb PROPERTIES IMPORTED_LOCATION ${STB_LIBRARY})

set(DEMO_OUTPUT_DIR ${CMAKE_BINARY_DIR}/bin)
file(MAKE_DIRECTORY ${DEMO_OUTPUT_DIR}/Data)

# ---- the layers and `demo`, as on Linux (src/CMakeLists.txt); "bass.dll" is src/platform's ----
add_subdirectory(src)

# ---- the data: the native build's rules make it, and it is copied beside demo.exe ----
set(BRIMVALE_HOST_BUILD ${CMAKE_SOURCE_DIR}/build/release CACHE PATH
    "Native build whose data rules make stuff.dat, zene.ogg and Data/beta5.vta")
if(NOT EXISTS ${BRIMVALE_HOST_BUILD}/CMakeCache.txt)
  message(FATAL_ERROR "The Windows build takes its data from a native build; configure one first "
                      "(cmake --preset release) or set BRIMVALE_HOST_BUILD.")
endif()
set(host_bin ${BRIMVALE_HOST_BUILD}/bin)
add_custom_target(brimvale_data ALL
  # A build of its own, not a part of this one's make: the host build has its own jobs.
  COMMAND ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS --unset=MAKELEVEL
          ${CMAKE_COMMAND} --build ${BRIMVALE_HOST_BUILD} --target brimvale_data
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${host_bin}/stuff.dat ${host_bin}/zene.ogg ${DEMO_OUTPUT_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${host_bin}/Data/beta5.vta ${DEMO_OUTPUT_DIR}/Data
  COMMENT "Bringing the native build's data up to date and copying it beside demo.exe"
  VERBATIM)

enable_testing()
add_subdirectory(tests/windows)
