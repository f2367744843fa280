# The layering check:
#   cmake -DLAYER_ROOT=<folder> -DLAYER_LIST=<file> [-DLAYER_SKIP=a,b]
#         [-DLAYER_EXTRA=<file>] -P CheckLayers.cmake
#
# LAYER_LIST holds one line per folder, bottom first:
#   folder: lower folders... | outside libraries only it may use...
# A file under LAYER_ROOT/<folder> may include headers of its own folder and
# of every folder it reaches downwards through these lines, and the headers of
# an outside library only when its own line names that library. Every folder
# under LAYER_ROOT needs a line, except those that LAYER_SKIP names (shared
# by all, and not checked: the tests' support files). LAYER_EXTRA may add
# outside libraries to folders, one line each ("folder: libraries..."), for
# the tests that call them directly, and folders above it whose libraries
# the tests of a folder use as fixtures. Each include that breaks these rules is
# listed, and the check fails.

cmake_minimum_required(VERSION 3.25)

# The headers of the outside libraries that layers may hold privately.
set(HEADERS_PkgConfig::GTK3 "^(gtk|gdk|gdkx|gdk-pixbuf|cairo|pango|atk|harfbuzz)[-/.]")
# GLib comes with GTK and with libnice: a folder that names either may use it.
set(HEADERS_PkgConfig::GLIB "^(gio|glib|gobject)[-/.]")
set(BRINGS_PkgConfig::GTK3 PkgConfig::GLIB)
set(BRINGS_PkgConfig::NICE PkgConfig::GLIB)
set(HEADERS_PkgConfig::NICE "^(agent[.]h$|nice/|stun/)")
set(HEADERS_PkgConfig::FONTCONFIG "^fontconfig/")
set(HEADERS_PkgConfig::ALSA "^alsa/")
set(HEADERS_PkgConfig::PNG "^(png|pngconf|pnglibconf)[.]h$")
set(HEADERS_PkgConfig::JPEG "^(jpeglib|jerror|jconfig|jmorecfg)[.]h$")
set(HEADERS_PkgConfig::TIFF "^tiff(io|conf)?[.]h$")
set(HEADERS_PkgConfig::GIF "^gif_lib[.]h$")
set(HEADERS_PkgConfig::FREETYPE "^(ft2build[.]h|freetype/)")
set(HEADERS_ZLIB::ZLIB "^(zlib|zconf)[.]h$")
set(HEADERS_PkgConfig::SECRET "^libsecret/")
set(HEADERS_PkgConfig::GLOOX "^gloox/")
set(OUTSIDE_LIBRARIES PkgConfig::GTK3 PkgConfig::FONTCONFIG PkgConfig::ALSA PkgConfig::PNG PkgConfig::JPEG
    PkgConfig::TIFF PkgConfig::GIF PkgConfig::FREETYPE ZLIB::ZLIB PkgConfig::SECRET PkgConfig::GLOOX PkgConfig::GLIB
    PkgConfig::NICE)

if(NOT LAYER_ROOT OR NOT LAYER_LIST)
  message(FATAL_ERROR "usage: cmake -DLAYER_ROOT=<folder> -DLAYER_LIST=<file> -P CheckLayers.cmake")
endif()

get_filename_component(LAYER_ROOT ${LAYER_ROOT} ABSOLUTE)
get_filename_component(LAYER_LIST ${LAYER_LIST} ABSOLUTE)
set(problems "")
set(folders "")
file(STRINGS ${LAYER_LIST} lines)
foreach(line ${lines})
  if(NOT line MATCHES "^([A-Za-z0-9_]+):([^|]*)[|](.*)$")
    message(FATAL_ERROR "${LAYER_LIST}: cannot read the line '${line}'")
  endif()
  set(folder ${CMAKE_MATCH_1})
  set(lowerText "${CMAKE_MATCH_2}")
  set(outsideText "${CMAKE_MATCH_3}")
  string(REGEX MATCHALL "[^ ]+" lower "${lowerText}")
  string(REGEX MATCHALL "[^ ]+" outside "${outsideText}")
  set(reach ${folder})
  foreach(dep ${lower})
    if(NOT dep IN_LIST folders)
      list(APPEND problems "the line of ${folder} names ${dep}, which is not a folder below it")
    endif()
    list(APPEND reach ${REACH_${dep}})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set(REACH_${folder} ${reach})
  foreach(library ${outside})
    list(APPEND outside ${BRINGS_${library}})
  endforeach()
  set(OUTSIDE_${folder} ${outside})
  list(APPEND folders ${folder})
endforeach()

if(LAYER_EXTRA)
  file(STRINGS ${LAYER_EXTRA} lines)
  foreach(line ${lines})
    if(line MATCHES "^([A-Za-z0-9_]+):(.*)$")
      set(folder ${CMAKE_MATCH_1})
      string(REGEX MATCHALL "[^ ]+" extra "${CMAKE_MATCH_2}")
      foreach(item ${extra})
        if(item IN_LIST folders)
          list(APPEND REACH_${folder} ${REACH_${item}})
        else()
          list(APPEND OUTSIDE_${folder} ${item} ${BRINGS_${item}})
        endif()
      endforeach()
    endif()
  endforeach()
endif()

string(REPLACE "," ";" skipped "${LAYER_SKIP}")
file(GLOB entries RELATIVE ${LAYER_ROOT} ${LAYER_ROOT}/*)
foreach(entry ${entries})
  if(IS_DIRECTORY ${LAYER_ROOT}/${entry} AND NOT entry IN_LIST folders AND NOT entry IN_LIST skipped)
    list(APPEND problems "the folder ${entry} has no line in the list of layers")
  endif()
endforeach()

foreach(folder ${folders})
  if(NOT IS_DIRECTORY ${LAYER_ROOT}/${folder})
    continue()
  endif()
  file(GLOB_RECURSE files RELATIVE ${LAYER_ROOT} ${LAYER_ROOT}/${folder}/*.h ${LAYER_ROOT}/${folder}/*.cpp)
  list(SORT files)
  foreach(file ${files})
    file(STRINGS ${LAYER_ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]+[>\"]")
    foreach(include ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" header "${include}")
      if(header MATCHES "^([A-Za-z0-9_]+)/" AND CMAKE_MATCH_1 IN_LIST folders)
        if(NOT CMAKE_MATCH_1 IN_LIST REACH_${folder})
          list(APPEND problems "${file} includes ${header}: ${folder} does not reach ${CMAKE_MATCH_1}")
        endif()
        continue()
      endif()
      foreach(library ${OUTSIDE_LIBRARIES})
        if(header MATCHES "${HEADERS_${library}}" AND NOT library IN_LIST OUTSIDE_${folder})
          list(APPEND problems "${file} includes ${header}: only the folders that name ${library} may")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(problems)
  foreach(problem ${problems})
    message("  ${problem}")
  endforeach()
  list(LENGTH problems count)
  message(FATAL_ERROR "The layers are broken in ${count} places (listed above). A folder reaches only "
                      "the folders below it that its line in ${LAYER_LIST} names.")
endif()
