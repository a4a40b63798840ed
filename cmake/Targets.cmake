# Helpers shared by the engine, game, app, tests and bench CMakeLists.

# Standard headers almost every engine and game source includes.
set(NIGHTLAB_PCH_STD
  <vector> <string> <memory> <functional> <unordered_map> <string_view>
  <optional> <algorithm> <cmath> <coroutine>)

# Behaviours register themselves from static initialisers, which a plain static
# link drops when nothing else references their object file, so executables
# pull engine/game (and test_support) in whole, as one --whole-archive group.
# The per-library override makes the other paths by which a library reaches
# the link (game -> engine, test_support -> game) agree with the group instead
# of clashing with it. Call this before linking anything that brings these
# libraries in again: CMake keeps repeats of the original link line, and a
# second whole-archive copy means duplicate symbols.
# INTERFACE libraries (an empty game/) are linked as they are.
function(nightlab_link_whole_archive target)
  set(_whole)
  foreach(lib IN LISTS ARGN)
    get_target_property(_type ${lib} TYPE)
    if(_type STREQUAL "STATIC_LIBRARY")
      list(APPEND _whole ${lib})
      set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_${lib} WHOLE_ARCHIVE)
    else()
      target_link_libraries(${target} PRIVATE ${lib})
    endif()
  endforeach()
  if(_whole)
    list(JOIN _whole "," _items)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${_items}>")
  endif()
endfunction()

# Executables all land in one folder: scripts and tests look for them there.
function(nightlab_runtime_output target)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
endfunction()
