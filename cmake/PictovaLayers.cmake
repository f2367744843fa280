# The layers of src/: one static library per folder, and the check that no
# folder includes a header of a folder it does not reach downwards.

set(PICTOVA_LAYER_CHECK ${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake)

# pictova_layer(folder [lower folders...] [PRIVATE outside libraries...])
# Makes pictova_<folder> from every source under src/<folder>, linked
# publicly to the libraries of the lower folders and privately to the
# outside libraries, and records the line for the check.
function(pictova_layer folder)
  cmake_parse_arguments(PARSE_ARGV 1 LAYER "" "" "PRIVATE")
  set(lower ${LAYER_UNPARSED_ARGUMENTS})
  foreach(dep ${lower})
    if(NOT TARGET pictova_${dep})
      message(FATAL_ERROR "layer ${folder}: ${dep} is not a layer below it")
    endif()
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  # Static unless BUILD_SHARED_LIBS is set: the test build shares the layers
  # so that its many test programs do not each carry a sanitized copy of them.
  add_library(pictova_${folder} ${sources})
  target_include_directories(pictova_${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  foreach(dep ${lower})
    target_link_libraries(pictova_${folder} PUBLIC pictova_${dep})
  endforeach()
  if(LAYER_PRIVATE)
    target_link_libraries(pictova_${folder} PRIVATE ${LAYER_PRIVATE})
    # What links a shared layer still links its outside libraries, as it
    # would a static one's, for the tests that call them directly; their
    # headers stay private either way.
    if(BUILD_SHARED_LIBS)
      foreach(outside ${LAYER_PRIVATE})
        target_link_libraries(pictova_${folder} INTERFACE $<LINK_ONLY:${outside}>)
      endforeach()
    endif()
  endif()
  string(REPLACE ";" " " lowerText "${lower}")
  string(REPLACE ";" " " privateText "${LAYER_PRIVATE}")
  set_property(GLOBAL APPEND PROPERTY PICTOVA_LAYER_LIBRARIES pictova_${folder})
  set_property(GLOBAL APPEND_STRING PROPERTY PICTOVA_LAYER_LINES "${folder}: ${lowerText} | ${privateText}\n")
endfunction()

# The layering check of a tree whose folders mirror the layers (src/, or
# tests/ with the folders it shares skipped), against the layers declared so
# far: run by every build in which a file of the tree changed (the build
# fails on an include the layers do not allow) and by the test layering_<name>.
# pictova_layer_check(name [SKIP folders...] [EXTRA file of outside libraries per folder])
function(pictova_layer_check name)
  cmake_parse_arguments(PARSE_ARGV 1 CHECK "" "EXTRA" "SKIP")
  set(root ${CMAKE_CURRENT_SOURCE_DIR})
  set(list ${CMAKE_BINARY_DIR}/layers.txt)
  get_property(lines GLOBAL PROPERTY PICTOVA_LAYER_LINES)
  file(CONFIGURE OUTPUT ${list} CONTENT "${lines}" @ONLY)
  string(REPLACE ";" "," skip "${CHECK_SKIP}")
  set(args -DLAYER_ROOT=${root} -DLAYER_LIST=${list} -DLAYER_SKIP=${skip} -DLAYER_EXTRA=${CHECK_EXTRA}
      -P ${PICTOVA_LAYER_CHECK})
  file(GLOB_RECURSE checked CONFIGURE_DEPENDS ${root}/*.h ${root}/*.cpp)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/layers-${name}.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} ${args}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${checked} ${list} ${CHECK_EXTRA} ${PICTOVA_LAYER_CHECK}
    COMMENT "Checking that every folder of ${name} includes only the folders below it" VERBATIM)
  add_custom_target(pictova_layer_check_${name} ALL DEPENDS ${stamp})
  if(PICTOVA_TESTS)
    add_test(NAME layering_${name} COMMAND ${CMAKE_COMMAND} ${args})
    # A busy processor of ctest's halves (tests/CMakeLists.txt).
    set_tests_properties(layering_${name} PROPERTIES PROCESSORS 2)
  endif()
endfunction()
