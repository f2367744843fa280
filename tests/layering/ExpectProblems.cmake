# Runs the layering check on the small tree here, whose list of layers is
# layers.txt, and expects it to fail naming exactly the four problems below.
# cmake -DCHECK=<CheckLayers.cmake> -DFIXTURE=<this folder> -P ExpectProblems.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${CMAKE_COMMAND} -DLAYER_ROOT=${FIXTURE}/src -DLAYER_LIST=${FIXTURE}/layers.txt -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with an upward include")
endif()
set(expected
  "the folder stray has no line in the list of layers"
  "low/Low.cpp includes high/High.h: low does not reach high"
  "mid/Mid.cpp includes fontconfig/fontconfig.h: only the folders that name PkgConfig::FONTCONFIG may"
  "high/High.cpp includes png.h: only the folders that name PkgConfig::PNG may"
  "The layers are broken in 4 places")
foreach(line ${expected})
  string(FIND "${output}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not report: ${line}")
  endif()
endforeach()
