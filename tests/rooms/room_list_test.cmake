# The list of rooms as CMake reads it (cmake/rooms.cmake): a list in which a room would see one
# listed after it, or one listed nowhere, is refused with the room and the one it names; a sound
# list is read. Run by CTest with -DTOP=<checkout> -DWORK=<scratch folder> -P room_list_test.cmake;
# each list is read in a process of its own, since the refusal ends the process.
cmake_minimum_required(VERSION 3.20)
set(wrong "")
foreach(name upward unknown sound)
  if(name STREQUAL "upward")
    set(lines "platform:\nnumbers: platform table\nreading: numbers platform\ntable: reading\n")
    set(expected "numbers may see only rooms listed before it, not table")
  elseif(name STREQUAL "unknown")
    set(lines "platform:\nnumbers: platform\nreading: numbers platform\ntable: reading tabel\n")
    set(expected "table may see only rooms listed before it, not tabel")
  else()
    set(lines "platform:\nnumbers: platform\nreading: numbers platform\ntable: reading\n")
    set(expected "")
  endif()
  set(list_file ${WORK}/${name}.txt)
  file(WRITE ${list_file} "${lines}")
  file(WRITE ${WORK}/${name}.cmake "cmake_minimum_required(VERSION 3.20)\ninclude(${TOP}/cmake/rooms.cmake)\n"
             "tornevix_read_rooms(${list_file})\nmessage(\"read: \${TORNEVIX_ROOMS}\")\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -P ${WORK}/${name}.cmake
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(REGEX REPLACE "[ \n]+" " " words "${output}")  # CMake wraps its messages
  if(expected STREQUAL "")
    if(NOT status EQUAL 0 OR NOT words MATCHES "read: platform;numbers;reading;table")
      string(APPEND wrong "\n${name}: a sound list was not read as it is:\n${output}")
    endif()
  elseif(status EQUAL 0)
    string(APPEND wrong "\n${name}: the list was read, though ${expected}")
  elseif(NOT words MATCHES "${expected}")
    string(APPEND wrong "\n${name}: refused without \"${expected}\":\n${output}")
  endif()
endforeach()
if(wrong)
  message(FATAL_ERROR "The list of rooms is not read as it should be:${wrong}")
endif()
