# One nl:: target per third-party library, all from Debian 12 packages
# (scripts/setup installs them). Nothing is downloaded at configure or build time.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# Wraps existing targets under our own name so the rest of the build never
# cares whether a library came from a CMake config, a Find module or pkg-config.
function(nl_interface name)
  add_library(nl::${name} INTERFACE IMPORTED)
  target_link_libraries(nl::${name} INTERFACE ${ARGN})
endfunction()

# Window, GL context, input devices.
find_package(SDL2 CONFIG REQUIRED)
nl_interface(sdl2 SDL2::SDL2)

# OpenGL entry points come from libepoxy; EGL is linked for the offscreen path.
pkg_check_modules(NL_EPOXY REQUIRED IMPORTED_TARGET epoxy)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
nl_interface(gl PkgConfig::NL_EPOXY OpenGL::OpenGL OpenGL::EGL)

# Debian's BulletConfig.cmake names a library the package does not ship.
pkg_check_modules(NL_BULLET REQUIRED IMPORTED_TARGET bullet)
nl_interface(bullet PkgConfig::NL_BULLET)

# Recast/Detour ship neither a CMake config nor a pkg-config file.
find_path(NL_RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
set(_recast_libs)
foreach(_lib DetourTileCache DetourCrowd Detour Recast)
  find_library(NL_${_lib}_LIBRARY ${_lib} REQUIRED)
  list(APPEND _recast_libs ${NL_${_lib}_LIBRARY})
endforeach()
add_library(nl::recast INTERFACE IMPORTED)
set_target_properties(nl::recast PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${NL_RECAST_INCLUDE_DIR}"
  INTERFACE_LINK_LIBRARIES "${_recast_libs}")

find_package(OpenAL REQUIRED)
nl_interface(openal OpenAL::OpenAL)

# Sound files (WAV, OGG/Vorbis, FLAC) with seekable reads for streaming.
pkg_check_modules(NL_SNDFILE REQUIRED IMPORTED_TARGET sndfile)
nl_interface(sndfile PkgConfig::NL_SNDFILE)

# stb's implementations are compiled into libstb (images and fonts; sound goes through libsndfile).
pkg_check_modules(NL_STB REQUIRED IMPORTED_TARGET stb)
nl_interface(stb PkgConfig::NL_STB)

find_package(nlohmann_json CONFIG REQUIRED)
nl_interface(json nlohmann_json::nlohmann_json)

# Reads the packed assets archive (the phone build carries assets/ as one zip).
pkg_check_modules(NL_ZIP REQUIRED IMPORTED_TARGET libzip)
nl_interface(zip PkgConfig::NL_ZIP)

find_package(SQLite3 REQUIRED)
nl_interface(sqlite SQLite::SQLite3)

find_package(CURL REQUIRED)
nl_interface(curl CURL::libcurl)

# Local test servers only. Its -D flags must match how Debian compiled the library.
pkg_check_modules(NL_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
nl_interface(httplib PkgConfig::NL_HTTPLIB Threads::Threads)

pkg_check_modules(NL_FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
nl_interface(fontconfig PkgConfig::NL_FONTCONFIG)

pkg_check_modules(NL_FREETYPE REQUIRED IMPORTED_TARGET freetype2)
nl_interface(freetype PkgConfig::NL_FREETYPE)

if(BUILD_TESTING)
  find_package(GTest CONFIG REQUIRED)   # GTest::gtest, gtest_main, gmock
endif()
if(NIGHTLAB_BENCH)
  find_package(benchmark CONFIG REQUIRED)   # benchmark::benchmark, benchmark_main
endif()
