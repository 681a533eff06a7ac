# The rooms of src/ as libraries, one per room, each linked only to the rooms below it and
# compiled against an include root of its own that holds nothing else (src/rooms.txt lists them).
#
# An include root is a folder of the build tree with one symbolic link per room the room may see,
# named as the room and pointing to its folder of src/: build/room-roots/table/ holds table/,
# reading/, numbers/ and platform/, and no report/, classic/ or cli/. An `#include "room/file.hpp"`
# line keeps its words and is found through the links; one that reaches a room not in the root
# finds no file and the build stops there. The sources stay where they are, so merges and
# history are untouched; the links are checked and mended at every configure, for any build
# (native, cross or WebAssembly) on a host whose file system has symbolic links.

# Reads a list of rooms (src/rooms.txt): the rooms, lowest first, into TORNEVIX_ROOMS, and what
# each may see into TORNEVIX_ROOM_SEES_<room>, in the caller's scope. A room may see only rooms
# listed before it: the includes run one way, and never in a circle.
macro(tornevix_read_rooms list_file)
  file(STRINGS ${list_file} tornevix_room_lines REGEX "^[a-z_]+:")
  set(TORNEVIX_ROOMS "")
  foreach(tornevix_line IN LISTS tornevix_room_lines)
    string(REGEX MATCH "^([a-z_]+):(.*)$" tornevix_ignored "${tornevix_line}")
    set(tornevix_room ${CMAKE_MATCH_1})
    string(STRIP "${CMAKE_MATCH_2}" tornevix_seen)
    string(REGEX REPLACE "[ \t]+" ";" tornevix_seen "${tornevix_seen}")
    foreach(tornevix_below IN LISTS tornevix_seen)
      if(NOT tornevix_below IN_LIST TORNEVIX_ROOMS)
        message(FATAL_ERROR "${list_file}: ${tornevix_room} may see only rooms listed before it, not ${tornevix_below}")
      endif()
    endforeach()
    list(APPEND TORNEVIX_ROOMS ${tornevix_room})
    set(TORNEVIX_ROOM_SEES_${tornevix_room} ${tornevix_seen})
  endforeach()
endmacro()

# The include root of `room`: its folder and a link for each room it may see.
function(tornevix_room_root room out)
  set(root ${CMAKE_BINARY_DIR}/room-roots/${room})
  file(MAKE_DIRECTORY ${root})
  set(wanted ${room} ${TORNEVIX_ROOM_SEES_${room}})
  # A link left from an older list goes (only the link: it is no folder of its own).
  file(GLOB present RELATIVE ${root} ${root}/*)
  foreach(name IN LISTS present)
    if(NOT name IN_LIST wanted)
      file(REMOVE ${root}/${name})
    endif()
  endforeach()
  foreach(seen IN LISTS wanted)
    set(link ${root}/${seen})
    set(target ${CMAKE_SOURCE_DIR}/src/${seen})
    if(IS_SYMLINK ${link})
      file(READ_SYMLINK ${link} points_to)
      if(points_to STREQUAL target)
        continue()
      endif()
      file(REMOVE ${link})
    endif()
    file(CREATE_LINK ${target} ${link} RESULT made SYMBOLIC)
    if(NOT made EQUAL 0)
      message(FATAL_ERROR "The include root of the room ${room} needs a symbolic link ${link} to ${target}: ${made}")
    endif()
  endforeach()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# tornevix_room(<room> [SOURCES <file>...])
# The library tornevix_<room> of src/<room>/: the SOURCES given, or else every .cpp under the
# room's folder, sub-folders included. It is linked to the libraries of the rooms it may see,
# and it and whatever links it get its include root.
function(tornevix_room room)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES")
  if(NOT room IN_LIST TORNEVIX_ROOMS)
    message(FATAL_ERROR "${room} is not a room of src/rooms.txt")
  endif()
  if(arg_SOURCES)
    set(sources ${arg_SOURCES})
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${room}/*.cpp)
  endif()
  tornevix_room_root(${room} root)
  add_library(tornevix_${room} STATIC ${sources})
  target_include_directories(tornevix_${room} PUBLIC ${root})
  foreach(seen IN LISTS TORNEVIX_ROOM_SEES_${room})
    target_link_libraries(tornevix_${room} PUBLIC tornevix_${seen})
  endforeach()
  target_compile_options(tornevix_${room} PRIVATE ${TORNEVIX_WARNINGS})
endfunction()

# The build's own list (a script that includes this file for its functions reads its own).
if(NOT CMAKE_SCRIPT_MODE_FILE)
  tornevix_read_rooms(${CMAKE_SOURCE_DIR}/src/rooms.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/rooms.txt)
endif()
