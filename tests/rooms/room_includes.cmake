# Compiles a one-line file that includes a header of each room against the include path of one
# room's library: a header of the room itself or of a room it may see must be found, and one of
# any other room must not be (the compiler stops with "no such file"). Run by CTest:
#   cmake -DCOMPILER=... -DSTANDARD=-std=c++20 -DROOM=reading -DINCLUDES=a|b -DSEES=numbers|platform
#         -DROOMS=platform|numbers|... -DSOURCE=<src/> -DWORK=<scratch folder> -P room_includes.cmake
cmake_minimum_required(VERSION 3.20)
string(REPLACE "|" ";" includes "${INCLUDES}")
string(REPLACE "|" ";" sees "${SEES}")
string(REPLACE "|" ";" rooms "${ROOMS}")
list(TRANSFORM includes PREPEND "-I")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

set(wrong "")
foreach(other IN LISTS rooms)
  file(GLOB_RECURSE headers RELATIVE ${SOURCE}/${other} ${SOURCE}/${other}/*.hpp)
  list(SORT headers)
  list(GET headers 0 header)
  set(probe ${WORK}/includes_${other}.cpp)
  file(WRITE ${probe} "#include \"${other}/${header}\"\n")
  execute_process(COMMAND ${COMPILER} ${STANDARD} -fsyntax-only ${includes} ${probe}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(other STREQUAL ROOM OR other IN_LIST sees)
    if(NOT status EQUAL 0)
      string(APPEND wrong "\n${ROOM} cannot include ${other}/${header}, a room it may see:\n${output}")
    endif()
  elseif(status EQUAL 0)
    string(APPEND wrong "\n${ROOM} can include ${other}/${header}, a room it must not see")
  elseif(NOT output MATCHES "${other}/${header}.*(No such file|not found)")
    string(APPEND wrong "\n${ROOM} including ${other}/${header} failed otherwise than by not finding it:\n${output}")
  else()
    message(STATUS "${ROOM}: ${other}/${header} not found, as it must not be")
  endif()
endforeach()
if(wrong)
  message(FATAL_ERROR "The include root of ${ROOM} is wrong:${wrong}")
endif()
