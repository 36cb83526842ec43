# The Windows build, cross-compiled with MinGW-w64 (toolchain file cmake/mingw-w64.cmake, preset
# `windows`) and run under Wine: demo.exe from the same sources as `demo` with the platform
# folder's Windows forms, our audio library as "bass.dll" beside it, and the run directory's data
# made by the rules of a native build. Libraries come from scripts/windeps.sh.

# Everything static: the run directory holds demo.exe and bass.dll and no other library.
add_link_options(-static -static-libgcc -static-libstdc++)

find_package(FreeGLUT CONFIG REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(Vorbis CONFIG REQUIRED)
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
find_library(GLEW_LIBRARY glew32 REQUIRED)
find_library(STB_LIBRARY stb REQUIRED)
add_library(brimvale_glew INTERFACE)
target_compile_definitions(brimvale_glew INTERFACE GLEW_STATIC GLEW_NO_GLU)
target_link_libraries(brimvale_glew INTERFACE ${GLEW_LIBRARY} opengl32)

set(DEMO_OUTPUT_DIR ${CMAKE_BINARY_DIR}/bin)
file(MAKE_DIRECTORY ${DEMO_OUTPUT_DIR}/Data)

# ---- the library: the portable subsystems and the Windows platform forms ----
file(GLOB_RECURSE BRIMVALE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(FILTER BRIMVALE_SOURCES EXCLUDE REGEX "/src/platform/(linux|macos|sdl)/")
list(FILTER BRIMVALE_SOURCES EXCLUDE REGEX "/src/platform/windows/BassExports\\.cpp$")
list(FILTER BRIMVALE_SOURCES EXCLUDE REGEX "/src/demo/Main\\.cpp$")
add_library(brimvale STATIC ${BRIMVALE_SOURCES})
target_include_directories(brimvale PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_include_directories(brimvale SYSTEM PUBLIC ${STB_INCLUDE_DIR})
target_compile_options(brimvale PRIVATE ${BRIMVALE_WARNINGS})
target_link_libraries(brimvale PUBLIC brimvale_glew FreeGLUT::freeglut_static ${STB_LIBRARY})

add_executable(demo src/demo/Main.cpp)
target_compile_options(demo PRIVATE ${BRIMVALE_WARNINGS})
target_link_libraries(demo PRIVATE brimvale)
set_target_properties(demo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${DEMO_OUTPUT_DIR})

# ---- "bass.dll": the SDL2 + Ogg Vorbis audio library, the same sources as the Linux build's ----
file(GLOB BRIMVALE_AUDIO_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/sdl/*.cpp)
add_library(bass SHARED ${BRIMVALE_AUDIO_SOURCES} ${CMAKE_SOURCE_DIR}/src/platform/windows/BassExports.cpp)
target_include_directories(bass PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(bass PRIVATE SDL_MAIN_HANDLED)
target_compile_options(bass PRIVATE ${BRIMVALE_WARNINGS})
target_link_libraries(bass PRIVATE SDL2::SDL2-static Vorbis::vorbisfile)
set_target_properties(bass PROPERTIES PREFIX "" OUTPUT_NAME bass RUNTIME_OUTPUT_DIRECTORY ${DEMO_OUTPUT_DIR})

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
